#include "ReferenceWindow.h"

ReferenceWindow::ReferenceWindow(QWidget *parent)
    : QDialog(parent)
{
}

void ReferenceWindow::setTitleBar(bool minimizable)
{
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
            | Qt::WindowCloseButtonHint;
    if (minimizable)
        flags |= Qt::WindowMinimizeButtonHint;
    setWindowFlags(flags);
}

void ReferenceWindow::setVisible(bool visible)
{
    // QDialog re-centres a window at every showing unless it was moved from code; the user's
    // own move does not count, so the place is remembered and restored here.
    if (!visible && isVisible())
        m_place = pos();
    if (visible && m_place)
        move(*m_place);
    QDialog::setVisible(visible);
}
