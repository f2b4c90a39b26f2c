#pragma once
// The building blocks every settings pane is made of: the page, a row with
// a right-aligned title column, a slider with its printed value, and a
// secondary description that wraps.

#include <QLabel>
#include <QWidget>

#include <functional>

class QSlider;
class QVBoxLayout;

namespace ovra {

// A 620-wide page, 24 of padding, rows 20 apart, at least 220 tall, never
// compressed.
class SettingsPane : public QWidget {
    Q_OBJECT
public:
    explicit SettingsPane(QWidget* parent = nullptr);
    void addWidget(QWidget* child);
    void addDivider();
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    QVBoxLayout* column_;
};

// A 144-wide title column (trailing, wrapping) and the control column, 20
// apart. With `baseline` the title's first baseline meets the first
// control's text baseline; otherwise both columns are centred.
class SettingsRow : public QWidget {
    Q_OBJECT
public:
    enum class Alignment { firstTextBaseline, center };
    SettingsRow(const QString& title, Alignment alignment, QWidget* parent = nullptr);
    void addWidget(QWidget* child, int leadingIndent = 0);
    void setTitle(const QString& title);
    QLabel* titleLabel() const { return title_; }
    QWidget* content() const { return content_; }

protected:
    bool event(QEvent* event) override;

private:
    void alignTitle();

    QLabel* title_;
    QWidget* content_;
    QVBoxLayout* column_;
    Alignment alignment_;
};

// An integer slider in whole-percent ticks with the formatted value (44
// wide, trailing) beside it. value = tick / 100.
class SettingsSlider : public QWidget {
    Q_OBJECT
public:
    SettingsSlider(int lowTick, int highTick, int stepTick, QWidget* parent = nullptr);
    QSlider* slider() const { return slider_; }
    QLabel* valueLabel() const { return value_; }
    // Shows a value without reporting it.
    void setValue(double value);
    void setTitle(const QString& title);
    void setFormattedValue(const QString& text);

signals:
    void valueEdited(double value);

private:
    QSlider* slider_;
    QLabel* value_;
    int low_, high_, step_;
};

// Secondary explanatory text in the callout size, wrapping onto every line
// it needs.
class SettingsDescription : public QLabel {
    Q_OBJECT
public:
    explicit SettingsDescription(const QString& text = {}, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void restyle();
};

// A thin horizontal line between groups of rows.
QWidget* makeSettingsDivider(QWidget* parent);

}  // namespace ovra
