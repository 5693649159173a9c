#pragma once

#include <QCheckBox>

// A check box that a click anywhere along its row toggles, not only on its box or caption.
class RowCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    using QCheckBox::QCheckBox;

protected:
    bool hitButton(const QPoint &pos) const override;
};
