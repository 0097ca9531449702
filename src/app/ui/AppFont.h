#pragma once

class QApplication;

namespace kolvex {

// Czech texts need a font with their accents; DejaVu has them wherever the platform default may not.
void useFontWithDiacritics(QApplication& app);

} // namespace kolvex
