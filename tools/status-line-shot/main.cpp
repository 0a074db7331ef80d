// Draws a waybar-like panel holding the custom module's JSON read from stdin
// (what `korvalo --status --format waybar` prints) into a PNG, for the README.
//   status_line_shot OUT.png < status.json
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>
#include <QTime>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc < 2)
        return 2;
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        return 2;
    const QJsonObject module = QJsonDocument::fromJson(in.readAll()).object();
    const QString text = module.value(QStringLiteral("text")).toString();
    const int percentage = module.value(QStringLiteral("percentage")).toInt();
    const QString clock = qEnvironmentVariable("SHOT_CLOCK", QStringLiteral("09:03"));

    QFont font(QStringLiteral("Noto Sans"));
    font.setPixelSize(15);
    const QFontMetrics metrics(font);
    const int moduleWidth = metrics.horizontalAdvance(text) + 28;
    const int width = 160 + moduleWidth + 24 + metrics.horizontalAdvance(clock) + 24;
    QImage image(width * 2, 36 * 2, QImage::Format_ARGB32);
    image.setDevicePixelRatio(2);
    image.fill(QColor(0x1e, 0x1e, 0x2e));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(font);

    // Workspaces on the left, the module, the clock on the right.
    for (int i = 0; i < 4; ++i) {
        p.setPen(i == 0 ? QColor(0xcd, 0xd6, 0xf4) : QColor(0x6c, 0x70, 0x86));
        p.drawText(QRect(12 + i * 26, 0, 20, 36), Qt::AlignCenter, QString::number(i + 1));
    }
    const QRect pill(160, 5, moduleWidth, 26);
    QPainterPath path;
    path.addRoundedRect(pill, 13, 13);
    p.fillPath(path, QColor(0x31, 0x32, 0x44));
    // The percentage as a thin bar under the text, as a module's CSS might draw it.
    p.fillRect(QRect(pill.left() + 13, pill.bottom() - 3, (pill.width() - 26) * percentage / 100, 2),
               QColor(0x89, 0xb4, 0xfa));
    p.setPen(QColor(0xcd, 0xd6, 0xf4));
    p.drawText(pill, Qt::AlignCenter, text);
    p.drawText(QRect(width - 24 - metrics.horizontalAdvance(clock), 0, metrics.horizontalAdvance(clock), 36),
               Qt::AlignCenter, clock);
    p.end();
    return image.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
