#include "pagekit/ui/PageWidgets.h"

#include <QPushButton>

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

} // namespace kolvex
