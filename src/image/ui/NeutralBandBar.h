#pragma once

#include <QWidget>

namespace kolvex {

// A read-only bar that shows the stick's neutral band as a selection within its range, the way a
// track bar shows its selection. It is only ever set from code.
class NeutralBandBar final : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int selStart READ selStart)
    Q_PROPERTY(int selEnd READ selEnd)
public:
    NeutralBandBar(int minimum, int maximum, QWidget* parent = nullptr);

    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }
    int selStart() const { return selStart_; }
    int selEnd() const { return selEnd_; }
    // Clamped to the range.
    void setSelection(int start, int end);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int xOf(int value, const QRect& groove) const;

    int minimum_;
    int maximum_;
    int selStart_;
    int selEnd_;
};

} // namespace kolvex
