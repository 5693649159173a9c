#pragma once

#include <QRadioButton>

// A radio button of an exclusive group that Tab can still reach when it is not checked, and
// that a click anywhere in its rectangle selects, not only on its circle or caption.
// Qt takes Tab focus from the other buttons of a group whenever one of them gets focus; the
// main window's tab order visits every button, so it is handed back.
class GroupRadioButton : public QRadioButton
{
    Q_OBJECT

public:
    using QRadioButton::QRadioButton;

protected:
    void focusInEvent(QFocusEvent *event) override;
    bool hitButton(const QPoint &pos) const override;
};
