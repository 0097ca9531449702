#pragma once

class QWidget;

namespace kolvex {

class LightingExamples;
class PlaybackDriver;

// Ties the preset pages to the playback: output LEDs beside each grid, the grids as what is played,
// the v4.0 brightness preview on Led40_1 and Led40_2, and on the v3.0 and v4.0 pages the button
// that opens the generation's example window.
void wirePlayback(QWidget* window, PlaybackDriver& playback, LightingExamples& examples);

} // namespace kolvex
