#pragma once

class QApplication;

namespace kolvex {

// The pages and the example windows place their texts at fixed positions measured in a Tahoma of
// 8 points (11 px); a wider font runs captions past their boxes. Where no Tahoma is installed, the
// metric-compatible one that Debian packages with its Windows fonts is loaded for this program alone.
// It has the Czech accents; without it DejaVu Sans, which has them too, stands in.
void useFontWithDiacritics(QApplication& app);

} // namespace kolvex
