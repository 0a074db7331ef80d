/*
 * Tests the app's theme colours: each theme's raw text, display name and colour, parsing a stored
 * raw value, and the equality and hash of a theme. AppColors takes an appearance and a settings
 * store and reads the "app_theme_color" key to give every colour role; AppPalette gives the same
 * roles to QML as hex text and emits paletteChanged when the appearance changes. Other tests cover
 * hex rounding and clamping, the theme picker's swatch list and its QML maps, the contrast ratio
 * function, and contrast thresholds: 4.5:1 for text and button labels and 3:1 for the focus ring
 * on every surface. The store helper seeds the settings, and a missing value leaves the key unset.
 */
#include "app/AppColors.h"
#include "app/AppPalette.h"
#include "app/AppThemeColor.h"
#include "app/ColorContrast.h"
#include "app/ThemeSwatches.h"
#include "support/EventLog.h"
#include "support/MemorySettingsStore.h"
#include "support/RecordingHaptics.h"

#include <QSignalSpy>
#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;

// These declarations let data columns and QFETCH carry colours, appearances and an optional stored
// text.
Q_DECLARE_METATYPE(SrgbColor)
Q_DECLARE_METATYPE(ColorScheme)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// This is the blue theme's colour; the tables below also expect it as the accent whenever the
// stored text is missing or not an exact raw value.
constexpr SrgbColor blue{0.63, 0.72, 0.98};
constexpr SrgbColor white = SrgbColor::white();
constexpr SrgbColor black = SrgbColor::black();

// A missing theme is written as no value at all; every other row stores its text.
void store(MemorySettingsStore &settings, const std::optional<QString> &stored)
{
    // An engaged optional holding an empty QString is still written, so the "empty text" rows test
    // a stored empty value, not an absent one.
    if (stored)
        settings.setString(QStringLiteral("app_theme_color"), *stored);
}

} // namespace

namespace QTest {
// This lets QCOMPARE print a failing SrgbColor as "(r, g, b)"; qstrdup gives the new[]-allocated
// buffer that QTest frees after printing.
template<>
char *toString(const SrgbColor &c)
{
    return qstrdup(QStringLiteral("(%1, %2, %3)").arg(c.red).arg(c.green).arg(c.blue).toUtf8().constData());
}
} // namespace QTest

class TestPalette : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // allCases gives the six themes in picker order, and each id equals its raw value; the swatch
    // test below depends on this order through its indexes.
    void themesInPickerOrder()
    {
        QStringList raw, names;
        for (const AppThemeColor theme : AppThemeColor::allCases()) {
            raw << theme.rawValue();
            names << theme.name();
            QCOMPARE(theme.id(), theme.rawValue());
        }
        QCOMPARE(raw, (QStringList{u"blue"_s, u"green"_s, u"orange"_s, u"pink"_s, u"purple"_s, u"white"_s}));
        QCOMPARE(names, (QStringList{u"Синий"_s, u"Мятный"_s, u"Персик"_s, u"Розовый"_s, u"Лаванда"_s, u"Белый"_s}));
        QCOMPARE(AppThemeColor(AppThemeColor::Blue).color(), blue);
        QCOMPARE(AppThemeColor(AppThemeColor::Green).color(), (SrgbColor{0.52, 0.82, 0.65}));
        QCOMPARE(AppThemeColor(AppThemeColor::Orange).color(), (SrgbColor{0.98, 0.67, 0.52}));
        QCOMPARE(AppThemeColor(AppThemeColor::Pink).color(), (SrgbColor{0.98, 0.58, 0.72}));
        QCOMPARE(AppThemeColor(AppThemeColor::Purple).color(), (SrgbColor{0.81, 0.66, 0.98}));
        QCOMPARE(AppThemeColor(AppThemeColor::White).color(), white);
    }

    void fromRawValue_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<int>("expected"); // -1: no theme
        for (const AppThemeColor theme : AppThemeColor::allCases())
            QTest::newRow(qPrintable(theme.rawValue())) << theme.rawValue() << int(theme.value());
        // Matching is exact and case-sensitive: a capital letter, an empty text, a trailing blank
        // or the display name all give no theme.
        QTest::newRow("capital first letter") << QStringLiteral("Blue") << -1;
        QTest::newRow("empty") << QString() << -1;
        QTest::newRow("trailing blank") << QStringLiteral("white ") << -1;
        QTest::newRow("user-facing name") << QStringLiteral("Синий") << -1;
    }
    void fromRawValue()
    {
        QFETCH(QString, raw);
        QFETCH(int, expected);
        const std::optional<AppThemeColor> theme = AppThemeColor::fromRawValue(raw);
        QCOMPARE(theme ? int(theme->value()) : -1, expected);
    }

    void equalityAndHashFollowTheRawValue()
    {
        QCOMPARE(AppThemeColor(AppThemeColor::Pink), AppThemeColor::fromRawValue(u"pink").value());
        QVERIFY(AppThemeColor(AppThemeColor::Pink) != AppThemeColor(AppThemeColor::Purple));
        // With the same seed (7), a theme hashes like its raw text, so hashing follows the raw
        // value just as equality does.
        QCOMPARE(qHash(AppThemeColor(AppThemeColor::Pink), 7), qHash(QStringLiteral("pink"), 7));
    }

    // Every role for both appearances and every stored text, compared as a whole row.
    void roles_data()
    {
        QTest::addColumn<ColorScheme>("scheme");
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<SrgbColor>("accent");
        QTest::addColumn<SrgbColor>("prominentText");

        // Each entry holds the accent expected in light and in dark, and whether the light
        // prominent label is white, which only the white theme needs.
        struct Stored
        {
            const char *label;
            std::optional<QString> text;
            SrgbColor accentLight, accentDark;
            bool white;
        };
        // Missing, empty or non-exact texts all fall back to the blue accent; the white theme
        // alone differs by appearance, black in light and white in dark.
        const QList<Stored> rows{
            {"blue", QStringLiteral("blue"), blue, blue, false},
            {"green", QStringLiteral("green"), {0.52, 0.82, 0.65}, {0.52, 0.82, 0.65}, false},
            {"orange", QStringLiteral("orange"), {0.98, 0.67, 0.52}, {0.98, 0.67, 0.52}, false},
            {"pink", QStringLiteral("pink"), {0.98, 0.58, 0.72}, {0.98, 0.58, 0.72}, false},
            {"purple", QStringLiteral("purple"), {0.81, 0.66, 0.98}, {0.81, 0.66, 0.98}, false},
            {"white", QStringLiteral("white"), black, white, true},
            {"missing", std::nullopt, blue, blue, false},
            {"Blue (not a raw value)", QStringLiteral("Blue"), blue, blue, false},
            {"White (not a raw value)", QStringLiteral("White"), blue, blue, false},
            {"empty text", QString(), blue, blue, false},
        };
        // The pale themes' buttons take black labels (white read 1.95:1 on the
        // blue); the white theme's black fill a white one, its white fill black.
        for (const Stored &row : rows) {
            // Each stored entry gives two rows, named "light, <label>" and "dark, <label>", and in
            // dark the prominent label is always black.
            QTest::addRow("light, %s", row.label)
                << ColorScheme::Light << row.text << row.accentLight << (row.white ? white : black);
            QTest::addRow("dark, %s", row.label) << ColorScheme::Dark << row.text << row.accentDark << black;
        }
    }
    void roles()
    {
        QFETCH(ColorScheme, scheme);
        QFETCH(std::optional<QString>, stored);
        QFETCH(SrgbColor, accent);
        QFETCH(SrgbColor, prominentText);

        MemorySettingsStore settings;
        store(settings, stored);
        const AppColors colors(scheme, settings);
        const bool light = scheme == ColorScheme::Light;

        QCOMPARE(colors.background(), (light ? SrgbColor{0.95, 0.95, 0.97} : SrgbColor{0.07, 0.07, 0.12}));
        QCOMPARE(colors.cardBackground(), (light ? white : SrgbColor{0.13, 0.13, 0.23}));
        QCOMPARE(colors.textPrimary(), light ? black : white);
        // The grey reads at 4.5:1 on the window, the cards and the time boxes.
        QCOMPARE(colors.textSecondary().hexText(), light ? u"#666671"_s : u"#8a8a9e"_s);
        QCOMPARE(colors.timeBoxBg(), (light ? SrgbColor{0.90, 0.90, 0.94} : SrgbColor{0.09, 0.09, 0.18}));
        QCOMPARE(colors.trashRed(), (SrgbColor{1.0, 0.32, 0.38}));
        QCOMPARE(colors.buttonAccent(), accent);
        QCOMPARE(prominentButtonTextColor(storedAppThemeColor(settings), scheme), prominentText);

        // The QML side gets the same colours as text.
        EventLog events;
        RecordingHaptics haptics{events};
        // AppPalette reads the same settings; setting the scheme before reading makes its hex
        // texts follow the same appearance as colors.
        AppPalette palette(settings, haptics);
        palette.setColorScheme(scheme);
        QCOMPARE(palette.buttonAccent(), accent.hexText());
        QCOMPARE(palette.prominentButtonTextColor(), prominentText.hexText());
        QCOMPARE(palette.cardBackground(), colors.cardBackground().hexText());
    }

    void appearanceText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<ColorScheme>("scheme");
        QTest::newRow("light") << QStringLiteral("light") << ColorScheme::Light;
        QTest::newRow("dark") << QStringLiteral("dark") << ColorScheme::Dark;
        // Only the exact text "light" gives Light; any other text, including an unknown appearance
        // or an empty one, gives Dark.
        QTest::newRow("a later appearance") << QStringLiteral("highContrast") << ColorScheme::Dark;
        QTest::newRow("empty") << QString() << ColorScheme::Dark;
    }
    void appearanceText()
    {
        QFETCH(QString, text);
        QFETCH(ColorScheme, scheme);
        QCOMPARE(colorSchemeFromText(text), scheme);
    }

    // AppColors does not hold on to the theme it first read: each read consults the settings, so
    // writing orange, then white, then removing the key changes the next accent, and removal goes
    // back to blue.
    void storedThemeTakesEffectOnTheNextRead()
    {
        MemorySettingsStore settings;
        const AppColors colors(ColorScheme::Dark, settings); // one palette object, read repeatedly
        QCOMPARE(colors.buttonAccent(), blue);
        settings.setString(QStringLiteral("app_theme_color"), QStringLiteral("orange"));
        QCOMPARE(colors.buttonAccent(), (SrgbColor{0.98, 0.67, 0.52}));
        settings.setString(QStringLiteral("app_theme_color"), QStringLiteral("white"));
        QCOMPARE(colors.buttonAccent(), white);
        settings.remove(QStringLiteral("app_theme_color"));
        QCOMPARE(colors.buttonAccent(), blue);
    }

    void paletteAnnouncesAppearanceChangesOnly()
    {
        MemorySettingsStore settings;
        EventLog events;
        RecordingHaptics haptics{events};
        AppPalette palette(settings, haptics);
        QSignalSpy changed(&palette, &AppPalette::paletteChanged);
        // The palette starts light: 0.95 × 255 = 242.25 → f2 and 0.97 × 255 = 247.35 → f7 give
        // #f2f2f7.
        QCOMPARE(palette.background(), QStringLiteral("#f2f2f7"));
        palette.setColorScheme(ColorScheme::Light);
        // Setting the appearance it already has emits nothing; switching to dark emits once, and
        // 0.07 × 255 = 17.85 → 12 and 0.12 × 255 = 30.6 → 1f give #12121f.
        QCOMPARE(changed.count(), 0);
        palette.setColorScheme(ColorScheme::Dark);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(palette.background(), QStringLiteral("#12121f"));
    }

    void hexTextRoundsEachComponent_data()
    {
        QTest::addColumn<SrgbColor>("color");
        QTest::addColumn<QString>("text");
        QTest::newRow("black") << black << QStringLiteral("#000000");
        QTest::newRow("white") << white << QStringLiteral("#ffffff");
        // Each component is scaled by 255, rounded and written as two hex digits: 0.63 → 160.65 →
        // a1, 0.72 → 183.6 → b8, 0.98 → 249.9 → fa.
        QTest::newRow("blue theme") << blue << QStringLiteral("#a1b8fa");
        QTest::newRow("trash red") << SrgbColor{1.0, 0.32, 0.38} << QStringLiteral("#ff5261");
        // Out-of-range components are clamped first: -0.5 → 00, 2.0 → ff, and 0.5 → 127.5 rounds
        // up to 128 → 80.
        QTest::newRow("out of range clamps") << SrgbColor{-0.5, 2.0, 0.5} << QStringLiteral("#00ff80");
    }
    void hexTextRoundsEachComponent()
    {
        QFETCH(SrgbColor, color);
        QFETCH(QString, text);
        QCOMPARE(color.hexText(), text);
    }

    // A missing key chooses blue (index 0), while an unrecognised or empty stored text chooses no
    // swatch (-1). The chosen ring is black in light and white in dark, except that the white
    // theme's ring in dark is blue.
    void swatches_data()
    {
        QTest::addColumn<ColorScheme>("scheme");
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<int>("chosenIndex"); // -1: none
        QTest::addColumn<SrgbColor>("ringColor");

        QTest::newRow("light, missing -> blue") << ColorScheme::Light << std::optional<QString>() << 0 << black;
        QTest::newRow("dark, missing -> blue") << ColorScheme::Dark << std::optional<QString>() << 0 << white;
        QTest::newRow("light, pink") << ColorScheme::Light << std::optional(QStringLiteral("pink")) << 3 << black;
        QTest::newRow("dark, purple") << ColorScheme::Dark << std::optional(QStringLiteral("purple")) << 4 << white;
        QTest::newRow("light, white") << ColorScheme::Light << std::optional(QStringLiteral("white")) << 5 << black;
        QTest::newRow("dark, white") << ColorScheme::Dark << std::optional(QStringLiteral("white")) << 5 << blue;
        QTest::newRow("light, Blue") << ColorScheme::Light << std::optional(QStringLiteral("Blue")) << -1 << black;
        QTest::newRow("dark, empty") << ColorScheme::Dark << std::optional(QString()) << -1 << white;
    }
    void swatches()
    {
        QFETCH(ColorScheme, scheme);
        QFETCH(std::optional<QString>, stored);
        QFETCH(int, chosenIndex);
        QFETCH(SrgbColor, ringColor);

        MemorySettingsStore settings;
        store(settings, stored);
        // The parsed stored theme decides which swatch is chosen, and the AppColors for the
        // appearance supplies the colours the swatches draw with.
        const QList<ThemeSwatch> swatches = themeSwatches(storedAppThemeColor(settings), AppColors(scheme, settings));
        QCOMPARE(swatches.size(), 6);
        const double shadow = scheme == ColorScheme::Light ? 0.15 : 0.35;
        for (int i = 0; i < swatches.size(); ++i) {
            const ThemeSwatch &swatch = swatches.at(i);
            QCOMPARE(swatch.theme, AppThemeColor::allCases()[size_t(i)]);
            QCOMPARE(swatch.chosen, i == chosenIndex);
            // Only the white swatch has an outline (width 1); every swatch shares a shadow opacity
            // of 0.15 in light and 0.35 in dark.
            QCOMPARE(swatch.outlineWidth, swatch.theme == AppThemeColor::White ? 1.0 : 0.0);
            QCOMPARE(swatch.shadowOpacity, shadow);
            if (i == chosenIndex)
                QCOMPARE(swatch.ringColor, ringColor);
        }

        // The QML form carries the same facts.
        const QVariantList forQml = themeSwatchesForQml(swatches);
        QCOMPARE(forQml.size(), 6);
        const QVariantMap whiteSwatch = forQml.at(5).toMap();
        QCOMPARE(whiteSwatch.value(QStringLiteral("rawValue")).toString(), QStringLiteral("white"));
        QCOMPARE(whiteSwatch.value(QStringLiteral("name")).toString(), QStringLiteral("Белый"));
        QCOMPARE(whiteSwatch.value(QStringLiteral("color")).toString(), QStringLiteral("#ffffff"));
        QCOMPARE(whiteSwatch.value(QStringLiteral("outlineWidth")).toDouble(), 1.0);
        QCOMPARE(whiteSwatch.value(QStringLiteral("shadowOpacity")).toDouble(), shadow);
        QCOMPARE(whiteSwatch.value(QStringLiteral("chosen")).toBool(), chosenIndex == 5);
        if (chosenIndex >= 0) {
            const QVariantMap chosen = forQml.at(chosenIndex).toMap();
            QCOMPARE(chosen.value(QStringLiteral("chosen")).toBool(), true);
            QCOMPARE(chosen.value(QStringLiteral("ringColor")).toString(), ringColor.hexText());
        }
    }
    // Known ratios: black on white is 21:1, a colour on itself 1:1, and the
    // light window's mid grey caption sits in between.
    void contrastRatios()
    {
        // The ratio is the same whichever colour comes first, and a colour against itself gives
        // exactly 1.
        QCOMPARE(contrastRatio(black, white), 21.0);
        QCOMPARE(contrastRatio(white, black), 21.0);
        QCOMPARE(contrastRatio(blue, blue), 1.0);
        // The grey's ratio is checked within 0.01 of 4.69 instead of exactly.
        QVERIFY(qAbs(contrastRatio(SrgbColor{0.45, 0.45, 0.50}, white) - 4.69) < 0.01);
    }

    // Texts in the accent and the warning red read at 4.5:1 on every surface
    // they are drawn on, and the labels of the filled buttons on their fill
    // (the plain accent as text read 1.73:1 on the light cards); an accent
    // that already reads so is kept as it is.
    void textColoursReachFourAndAHalf_data()
    {
        QTest::addColumn<ColorScheme>("scheme");
        QTest::addColumn<QString>("theme");
        // One row for each of the six themes in each appearance, twelve in all.
        for (const AppThemeColor theme : AppThemeColor::allCases()) {
            const QByteArray raw = theme.rawValue().toUtf8();
            QTest::addRow("light, %s", raw.constData()) << ColorScheme::Light << theme.rawValue();
            QTest::addRow("dark, %s", raw.constData()) << ColorScheme::Dark << theme.rawValue();
        }
    }
    void textColoursReachFourAndAHalf()
    {
        QFETCH(ColorScheme, scheme);
        QFETCH(QString, theme);

        MemorySettingsStore settings;
        // The QString converts to an engaged optional, so the raw value is always written.
        store(settings, theme);
        const AppColors colors(scheme, settings);
        const auto reads = [](SrgbColor text, SrgbColor surface) {
            return u"%1 on %2: %3"_s.arg(text.hexText(), surface.hexText()).arg(contrastRatio(text, surface));
        };
        bool accentReads = true;
        for (const SrgbColor &surface : {colors.background(), colors.cardBackground(), colors.timeBoxBg()}) {
            QVERIFY2(contrastRatio(colors.accentText(), surface) >= 4.5,
                     qPrintable(reads(colors.accentText(), surface)));
            QVERIFY2(contrastRatio(colors.dangerText(), surface) >= 4.5,
                     qPrintable(reads(colors.dangerText(), surface)));
            // accentReads stays true only if the plain accent reaches 4.5:1 on all three surfaces;
            // only then must accentText match it exactly.
            accentReads = accentReads && contrastRatio(colors.buttonAccent(), surface) >= 4.5;
        }
        if (accentReads)
            QCOMPARE(colors.accentText().hexText(), colors.buttonAccent().hexText());
        // Filled button labels are checked against their own fill, and the danger label against
        // the trash red, each at 4.5:1.
        const SrgbColor label = prominentButtonTextColor(theme, scheme);
        QVERIFY2(contrastRatio(label, colors.buttonAccent()) >= 4.5, qPrintable(reads(label, colors.buttonAccent())));
        QVERIFY2(contrastRatio(colors.textOnDanger(), colors.trashRed()) >= 4.5,
                 qPrintable(reads(colors.textOnDanger(), colors.trashRed())));

        // The QML side draws the same colours.
        EventLog events;
        RecordingHaptics haptics{events};
        AppPalette palette(settings, haptics);
        palette.setColorScheme(scheme);
        QCOMPARE(palette.accentText(), colors.accentText().hexText());
        QCOMPARE(palette.dangerText(), colors.dangerText().hexText());
        QCOMPARE(palette.textOnDanger(), colors.textOnDanger().hexText());
    }

    // The keyboard focus ring stands out at 3:1 from every surface it is drawn
    // on, whatever the theme and appearance (the plain accent reached only
    // 1.6-1.75:1 on the light window); an accent that already does is kept.
    void focusRingReachesThreeToOne_data()
    {
        QTest::addColumn<ColorScheme>("scheme");
        QTest::addColumn<QString>("theme");
        for (const AppThemeColor theme : AppThemeColor::allCases()) {
            const QByteArray raw = theme.rawValue().toUtf8();
            QTest::addRow("light, %s", raw.constData()) << ColorScheme::Light << theme.rawValue();
            QTest::addRow("dark, %s", raw.constData()) << ColorScheme::Dark << theme.rawValue();
        }
    }
    void focusRingReachesThreeToOne()
    {
        QFETCH(ColorScheme, scheme);
        QFETCH(QString, theme);

        MemorySettingsStore settings;
        store(settings, theme);
        const AppColors colors(scheme, settings);
        const SrgbColor ring = colors.focusRing();
        const QList<SrgbColor> surfaces{colors.background(), colors.cardBackground(), colors.timeBoxBg()};
        bool accentPasses = true;
        for (const SrgbColor &surface : surfaces) {
            QVERIFY2(
                contrastRatio(ring, surface) >= 3.0,
                qPrintable(
                    u"%1 against %2: %3"_s.arg(ring.hexText(), surface.hexText()).arg(contrastRatio(ring, surface))));
            // As with the text colours, the ring must equal the plain accent only when that accent
            // already reaches 3:1 on every surface.
            accentPasses = accentPasses && contrastRatio(colors.buttonAccent(), surface) >= 3.0;
        }
        if (accentPasses)
            QCOMPARE(ring.hexText(), colors.buttonAccent().hexText());
        // The QML side draws the same ring.
        EventLog events;
        RecordingHaptics haptics{events};
        AppPalette palette(settings, haptics);
        palette.setColorScheme(scheme);
        QCOMPARE(palette.focusRing(), ring.hexText());
    }
};

// The main needs no GUI, and the .moc include compiles the meta-object of the Q_OBJECT class
// declared in this file.
QTEST_GUILESS_MAIN(TestPalette)
#include "test_palette.moc"
