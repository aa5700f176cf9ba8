#pragma once

/** The editor's main views. The numbers are shared by the footer's view pill, the display
    state's "viewMode" and the usage event "view_mode_changed".
*/
enum class ViewMode
{
    Spectrum = 0,
    Oscilloscope = 1,
    Waterfall = 2
};

/** 1 and 2 name their views; anything else is the Spectrum. */
inline ViewMode viewModeFromInt (int mode) noexcept
{
    return mode == 1 ? ViewMode::Oscilloscope : mode == 2 ? ViewMode::Waterfall : ViewMode::Spectrum;
}
