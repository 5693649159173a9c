/*
 * Widens the check box's hit area to its whole widget rectangle.
 */
#include "RowCheckBox.h"

bool RowCheckBox::hitButton(const QPoint &pos) const
{
    return rect().contains(pos);
}
