/*
 * Holds the overlay's content and publishes it only while the view is shown. Content set while the
 * view is hidden waits in m_held, which keeps only the latest, and is published when the view
 * shows again.
 */
#include "app/TrackingOverlayModel.h"

TrackingOverlayModel::TrackingOverlayModel(QObject *parent)
    : QObject(parent)
    , m_content(overlayContent(TrackerState(), {}, 0))
{
}

void TrackingOverlayModel::setContent(const OverlayContent &content)
{
    if (!m_viewShown) {
        m_held = content;
        return;
    }
    publish(content);
}

void TrackingOverlayModel::setViewShown(bool shown)
{
    if (m_viewShown == shown)
        return;
    m_viewShown = shown;
    Q_EMIT viewShownChanged();
    if (shown && m_held)
        publish(*std::exchange(m_held, std::nullopt));
}

void TrackingOverlayModel::publish(const OverlayContent &content)
{
    // Equal content emits nothing, so repeated identical updates cause no redraw.
    if (m_content == content)
        return;
    m_content = content;
    Q_EMIT changed();
}

QStringList TrackingOverlayModel::dayNotes() const
{
    // A cancelled title is the pupil's own text.
    QStringList notes;
    for (const QString &note : m_content.dayNotes)
        notes.append(DisplayText::shown(note));
    return notes;
}
