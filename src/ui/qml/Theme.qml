pragma Singleton
import QtQuick
import Korvalo

// The palette roles as QML colours (read from the app's palette, which derives
// them from the appearance and the stored theme), the faces and the text-style
// sizes every screen element shares.
QtObject {
    readonly property color background: AppPalette.background
    readonly property color cardBackground: AppPalette.cardBackground
    readonly property color textPrimary: AppPalette.textPrimary
    readonly property color textSecondary: AppPalette.textSecondary
    readonly property color timeBoxBg: AppPalette.timeBoxBg
    readonly property color trashRed: AppPalette.trashRed
    readonly property color buttonAccent: AppPalette.buttonAccent
    // Keyboard focus rings: at least 3:1 against every surface they are drawn on.
    readonly property color focusRing: AppPalette.focusRing
    readonly property color prominentButtonTextColor: AppPalette.prominentButtonTextColor
    // Texts in the accent or the warning red: at least 4.5:1 on every surface.
    readonly property color accentText: AppPalette.accentText
    readonly property color dangerText: AppPalette.dangerText
    // The label of a button filled with the warning red.
    readonly property color textOnDanger: AppPalette.textOnDanger

    // The secondary tones every schedule card uses, worked out once for all
    // cards rather than by each card. The card's texts take the grey itself:
    // faded, they fell below 4.5:1 ("УРОК" read 2.5:1).
    readonly property color breakStripe: alpha(textSecondary, 0.5)
    readonly property color cardNote: textSecondary
    readonly property color cardCaption: textSecondary
    readonly property color badgeBorder: alpha(textSecondary, 0.2)

    // How changes are animated (springs, the default animation).
    readonly property Motion motion: Motion {
        animation: ContentView.animation
        still: MotionSwitch.still
    }

    // Only the light appearance takes the light column; shadows follow it too.
    readonly property bool light: AppPalette.colorScheme === "light"

    // Rounded design for nearly all text, monospaced for countdowns and
    // durations, and a plain sans for the few texts drawn in the standard design.
    readonly property string roundedFamily: "Nunito"
    readonly property string monoFamily: "Noto Sans Mono"
    readonly property string standardFamily: "DejaVu Sans"

    // The widest the content grows: on a desktop-sized window the screens keep
    // a phone's proportions in a centred column instead of stretching.
    readonly property real contentMaxWidth: 600

    // Point sizes behind the named text styles.
    readonly property int titleSize: 28
    readonly property int title2Size: 22
    readonly property int title3Size: 20
    readonly property int subheadlineSize: 15
    readonly property int bodySize: 17

    // Icons are square pictures; a glyph set at a font size needs a little more
    // room than the size itself to look as large as the text around it.
    function iconPixels(pointSize) { return Math.round(pointSize * 1.2) }

    // A colour with its own opacity multiplied by `opacity`.
    function alpha(c, opacity) { return Qt.rgba(c.r, c.g, c.b, c.a * opacity) }
    // The colour between `from` and `to` at `t` (0..1).
    function mix(from, to, t) {
        return Qt.rgba(from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
                       from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t)
    }
}
