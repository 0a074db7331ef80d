#include "app/TrackingOverlayModel.h"

TrackingOverlayModel::TrackingOverlayModel(QObject *parent)
    : QObject(parent), m_content(overlayContent(TrackerState(), {}, 0))
{
}

void TrackingOverlayModel::setContent(const OverlayContent &content)
{
    if (m_content == content)
        return;
    m_content = content;
    Q_EMIT changed();
}
