#include "ReferenceWindow.h"

#include "ProgramFont.h"

#include <QApplication>
#include <QKeyEvent>

ReferenceWindow::ReferenceWindow(QWidget *parent)
    : QDialog(parent)
{
    setFont(programFont());
}

void ReferenceWindow::setTitleBar(bool minimizable)
{
    Qt::WindowFlags flags
        = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    if (minimizable)
        flags |= Qt::WindowMinimizeButtonHint;
    setWindowFlags(flags);
}

void ReferenceWindow::setVisible(bool visible)
{
    if (visible == isVisible()) {
        QDialog::setVisible(visible);
        return;
    }
    if (visible) {
        m_opener = QApplication::activeWindow();
        // QDialog re-centres a window at every showing unless it was moved from code; the
        // user's own move does not count, so the place is remembered and restored here.
        if (m_place)
            move(*m_place);
        // A window closed while minimised would otherwise come back as an icon, leaving the
        // user a blocked main window and nothing to close.
        setWindowState(windowState() & ~Qt::WindowMinimized);
        QDialog::setVisible(true);
        return;
    }
    m_place = pos();
    QDialog::setVisible(false);
    // Not every window system hands activation back to the window that opened this one.
    if (m_opener)
        m_opener->activateWindow();
    m_opener = nullptr;
}

void ReferenceWindow::keyPressEvent(QKeyEvent *event)
{
    // The window has no cancel button: only "Закрыть" and the title-bar control close it.
    if (event->matches(QKeySequence::Cancel)) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}
