import QtQuick

// How a change is animated, from `animation` (bound by Theme to
// ContentView.animation, which the screen state sets just before it announces a
// command's changes and resets after), so an animation reading it while handling
// a change animates exactly that change. Reached as Theme.motion.
//
// Springs are given as (response, dampingFraction). A spring with response r and
// damping fraction z oscillates at w = 2π/r: stiffness k = (2π/r)² and damping
// c = 2·z·w for a unit mass. Qt's SpringAnimation integrates in fixed 16 ms steps
// (v += spring·Δx − damping·v; x += v·0.016 s), so its `spring` and `damping`
// are per-step values: spring = k·0.016 and damping = c·0.016 (Qt caps it at 1).
// With r = 0.3 s and z = 0.75 that is spring 7.02 and damping 0.50.
QtObject {
    id: motion
    readonly property real stepSeconds: 0.016

    property var animation: ({ kind: "none", response: 0, dampingFraction: 0 })
    // Every change lands at once (bound by Theme to MotionSwitch.still): no
    // spring, slide or fade runs.
    property bool still: false
    readonly property var current: animation
    readonly property bool springing: current.kind === "spring"
    readonly property bool defaulting: current.kind === "default"

    // The toolkit's default animation: a short ease-in-out.
    readonly property int defaultDuration: still ? 0 : 350
    readonly property int defaultEasing: Easing.InOutQuad

    function springConstant(response) {
        const w = 2 * Math.PI / response
        return w * w * stepSeconds
    }
    function springDamping(response, dampingFraction) {
        return Math.min(1, 2 * dampingFraction * (2 * Math.PI / response) * stepSeconds)
    }

    // The last spring announced, kept after the announcement ends so a spring
    // still running never sees its parameters vanish (a response of 0 would make
    // the stiffness infinite).
    property real springResponse: 0.45
    property real springDampingFraction: 0.8
    readonly property real spring: springConstant(springResponse)
    readonly property real damping: springDamping(springResponse, springDampingFraction)

    onAnimationChanged: {
        const a = animation
        if (a.kind === "spring" && a.response > 0) {
            motion.springResponse = a.response
            motion.springDampingFraction = a.dampingFraction
        }
    }
}
