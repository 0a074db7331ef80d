#pragma once

#include "AppFonts.h"
#include "app/AppPalette.h"
#include "app/AutoStartScheduler.h"
#include "app/ContentView.h"
#include "app/DayItemsModel.h"
#include "app/DaysOffListModel.h"
#include "app/ItemDraft.h"
#include "app/SchoolLifeController.h"
#include "app/SheetFlags.h"
#include "app/TrackingOverlayModel.h"
#include "app/WeekSharing.h"

#include <QtQml/qqml.h>

class QJSEngine;
class QQmlEngine;

// The objects the screens read by name: ContentView with the palette, the
// open sheets and the item being composed beside it, WeekSharing, AutoStart,
// SchoolLife and Fonts. They are declared in the QML module, so qmllint and
// the QML compiler check every use against their C++ types; whoever builds
// them (the program, a test's fixture) hands them to each engine before it
// loads the QML. The engine never owns them.
struct ScreenObjects
{
    ContentView *contentView = nullptr;
    AppPalette *palette = nullptr;
    SheetFlags *sheets = nullptr;
    ItemDraft *draft = nullptr;
    WeekSharing *weekSharing = nullptr;
    AutoStartScheduler *autoStart = nullptr;
    SchoolLifeController *schoolLife = nullptr;
    AppFonts *fonts = nullptr;

    static void provide(QQmlEngine &engine, const ScreenObjects &objects);
};

namespace ScreenObjectsDetail {
// The object handed to the engine under this name, kept by C++.
QObject *handedOut(QQmlEngine *engine, const char *name);
} // namespace ScreenObjectsDetail

// The types of what those objects hand out (the day's items, the overlay,
// the days off), known to the QML tooling but not created from QML.
struct DayItemsModelType
{
    Q_GADGET
    QML_FOREIGN(DayItemsModel)
    QML_ANONYMOUS
};

// Named: the fields that show one declare it as the type they take.
struct SuggestionListType
{
    Q_GADGET
    QML_FOREIGN(SuggestionList)
    QML_NAMED_ELEMENT(SuggestionList)
    QML_UNCREATABLE("handed out by ContentView")
};

struct TrackingOverlayModelType
{
    Q_GADGET
    QML_FOREIGN(TrackingOverlayModel)
    QML_ANONYMOUS
};

struct DaysOffListModelType
{
    Q_GADGET
    QML_FOREIGN(DaysOffListModel)
    QML_ANONYMOUS
};

struct ContentViewSingleton
{
    Q_GADGET
    QML_FOREIGN(ContentView)
    QML_NAMED_ELEMENT(ContentView)
    QML_SINGLETON
public:
    static ContentView *create(QQmlEngine *engine, QJSEngine *)
    {
        return qobject_cast<ContentView *>(ScreenObjectsDetail::handedOut(engine, "ContentView"));
    }
};

struct AppPaletteSingleton
{
    Q_GADGET
    QML_FOREIGN(AppPalette)
    QML_NAMED_ELEMENT(AppPalette)
    QML_SINGLETON
public:
    static AppPalette *create(QQmlEngine *engine, QJSEngine *)
    {
        return qobject_cast<AppPalette *>(ScreenObjectsDetail::handedOut(engine, "AppPalette"));
    }
};

struct SheetFlagsSingleton
{
    Q_GADGET
    QML_FOREIGN(SheetFlags)
    QML_NAMED_ELEMENT(SheetFlags)
    QML_SINGLETON
public:
    static SheetFlags *create(QQmlEngine *engine, QJSEngine *)
    {
        return qobject_cast<SheetFlags *>(ScreenObjectsDetail::handedOut(engine, "SheetFlags"));
    }
};

struct ItemDraftSingleton
{
    Q_GADGET
    QML_FOREIGN(ItemDraft)
    QML_NAMED_ELEMENT(ItemDraft)
    QML_SINGLETON
public:
    static ItemDraft *create(QQmlEngine *engine, QJSEngine *)
    {
        return qobject_cast<ItemDraft *>(ScreenObjectsDetail::handedOut(engine, "ItemDraft"));
    }
};

struct WeekSharingSingleton
{
    Q_GADGET
    QML_FOREIGN(WeekSharing)
    QML_NAMED_ELEMENT(WeekSharing)
    QML_SINGLETON
public:
    static WeekSharing *create(QQmlEngine *engine, QJSEngine *)
    {
        return qobject_cast<WeekSharing *>(ScreenObjectsDetail::handedOut(engine, "WeekSharing"));
    }
};

struct AutoStartSingleton
{
    Q_GADGET
    QML_FOREIGN(AutoStartScheduler)
    QML_NAMED_ELEMENT(AutoStart)
    QML_SINGLETON
public:
    static AutoStartScheduler *create(QQmlEngine *engine, QJSEngine *)
    {
        return qobject_cast<AutoStartScheduler *>(ScreenObjectsDetail::handedOut(engine, "AutoStart"));
    }
};

struct SchoolLifeSingleton
{
    Q_GADGET
    QML_FOREIGN(SchoolLifeController)
    QML_NAMED_ELEMENT(SchoolLife)
    QML_SINGLETON
public:
    static SchoolLifeController *create(QQmlEngine *engine, QJSEngine *)
    {
        return qobject_cast<SchoolLifeController *>(ScreenObjectsDetail::handedOut(engine, "SchoolLife"));
    }
};

struct FontsSingleton
{
    Q_GADGET
    QML_FOREIGN(AppFonts)
    QML_NAMED_ELEMENT(Fonts)
    QML_SINGLETON
public:
    static AppFonts *create(QQmlEngine *engine, QJSEngine *)
    {
        return qobject_cast<AppFonts *>(ScreenObjectsDetail::handedOut(engine, "Fonts"));
    }
};
