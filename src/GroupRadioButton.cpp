/*
 * Keeps each button of an exclusive group reachable by Tab, and selectable by a click anywhere in
 * its rectangle.
 */
#include "GroupRadioButton.h"

void GroupRadioButton::focusInEvent(QFocusEvent *event)
{
    QRadioButton::focusInEvent(event);
    // Without exclusivity or a parent there is no group to hand focus back to.
    if (!autoExclusive() || !parentWidget())
        return;
    const auto siblings = parentWidget()->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly);
    for (QRadioButton *button : siblings)
        button->setFocusPolicy(Qt::StrongFocus);
}

bool GroupRadioButton::hitButton(const QPoint &pos) const
{
    return rect().contains(pos);
}
