#pragma once

#include "app/DisplayText.h"
#include "app/OverlayContent.h"

#include <QObject>
#include <QString>

#include <optional>

// Everything the tracking overlay shows, as QML properties. The screen state
// hands it fresh content on every publish of the tracker and on a day change.
//
// While the view cannot be seen (its window hidden or minimised), the newest
// content is kept but not published: every publish re-lays out the overlay's
// texts, once a second, for nobody. It is published the moment the view shows
// again, before anything is drawn. Texts that carry a title or a room are
// handed out cut to what a view can show (see DisplayText).
class TrackingOverlayModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool viewShown READ viewShown WRITE setViewShown NOTIFY viewShownChanged)
    Q_PROPERTY(QString mode READ mode NOTIFY changed)
    Q_PROPERTY(QString dayLabel READ dayLabel NOTIFY changed)
    Q_PROPERTY(QString countdownText READ countdownText NOTIFY changed)
    Q_PROPERTY(QString ringLabel READ ringLabel NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    Q_PROPERTY(QString totalText READ totalText NOTIFY changed)
    Q_PROPERTY(QString itemTitle READ itemTitle NOTIFY changed)
    Q_PROPERTY(QString itemRoom READ itemRoom NOTIFY changed)
    Q_PROPERTY(bool hasItemRoom READ hasItemRoom NOTIFY changed)
    Q_PROPERTY(QString itemIcon READ itemIcon NOTIFY changed)
    Q_PROPERTY(bool hasNextItem READ hasNextItem NOTIFY changed)
    Q_PROPERTY(QString nextTitle READ nextTitle NOTIFY changed)
    Q_PROPERTY(QString nextRoomText READ nextRoomText NOTIFY changed)
    Q_PROPERTY(QString nextDurationText READ nextDurationText NOTIFY changed)
    Q_PROPERTY(QString previewIcon READ previewIcon NOTIFY changed)
    Q_PROPERTY(QString previewLine1 READ previewLine1 NOTIFY changed)
    Q_PROPERTY(QString previewLine2 READ previewLine2 NOTIFY changed)
    Q_PROPERTY(bool previewLine2Monospaced READ previewLine2Monospaced NOTIFY changed)
    // How the tracked day differs from the week, one line each; empty for a day as stored.
    Q_PROPERTY(QStringList dayNotes READ dayNotes NOTIFY changed)

public:
    explicit TrackingOverlayModel(QObject *parent = nullptr);

    // What the properties publish.
    const OverlayContent &content() const { return m_content; }
    // Emits changed when anything shown differs; held while the view is not shown.
    void setContent(const OverlayContent &content);

    bool viewShown() const { return m_viewShown; }
    void setViewShown(bool shown);

    QString mode() const { return m_content.mode; }
    QString dayLabel() const { return m_content.dayLabel; }
    QString countdownText() const { return m_content.countdownText; }
    QString ringLabel() const { return m_content.ringLabel; }
    double progress() const { return m_content.progress; }
    QString totalText() const { return m_content.totalText; }
    QString itemTitle() const { return DisplayText::shown(m_content.itemTitle); }
    QString itemRoom() const { return DisplayText::shown(m_content.itemRoom); }
    bool hasItemRoom() const { return m_content.hasItemRoom; }
    QString itemIcon() const { return m_content.itemIcon; }
    bool hasNextItem() const { return m_content.hasNextItem; }
    QString nextTitle() const { return DisplayText::shown(m_content.nextTitle); }
    QString nextRoomText() const { return DisplayText::shown(m_content.nextRoomText); }
    QString nextDurationText() const { return m_content.nextDurationText; }
    QString previewIcon() const { return m_content.previewIcon; }
    QString previewLine1() const { return DisplayText::shown(m_content.previewLine1); }
    QString previewLine2() const { return DisplayText::shown(m_content.previewLine2); }
    bool previewLine2Monospaced() const { return m_content.previewLine2Monospaced; }
    QStringList dayNotes() const;

Q_SIGNALS:
    void changed();
    void viewShownChanged();

private:
    void publish(const OverlayContent &content);

    OverlayContent m_content;
    std::optional<OverlayContent> m_held; // newer than m_content, waiting for the view
    bool m_viewShown = true;
};
