#pragma once

#include <QString>
#include <QStringList>

// The system icon names the screens use, each drawn with a Material Design
// Icons picture embedded as a resource.
namespace IconNames {

// Every system icon name that has a picture, in table order.
QStringList systemNames();

// The resource path of the SVG drawn for a system icon name, such as
// ":/korvalo/icons/book.svg" for "book.fill"; empty for a name without one.
QString resourcePath(const QString &systemName);

} // namespace IconNames
