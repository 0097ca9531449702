#include "pagekit/ui/PageWidgets.h"

#include "language/Language.h"

#include <QPushButton>
#include <QSlider>

namespace kolvex {

QString suffixed(const char* stem, Generation generation) {
    const std::string_view suffix = nameSuffix(generation);
    return QLatin1String(stem) + QLatin1String(suffix.data(), qsizetype(suffix.size()));
}

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption, const QString& hint) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    return button;
}

QSlider* makeTimeBaseSlider(QWidget* parent, Generation generation) {
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(suffixed("TrackBar", generation));
    slider->setRange(0, 19);
    slider->setPageStep(1);
    // The text names v3.0 on every page.
    slider->setToolTip(translate("PlaybackWidgets",
                                 "Časová základna RC Kolvex v3.0. Periodicky se opakující smyčka 1000 ms."));
    return slider;
}

} // namespace kolvex
