#pragma once

#include <QDialog>
#include <QPoint>
#include <QPointer>

#include <optional>

class QKeyEvent;

// A reference window: shown modally again and again, it keeps its text, scroll position and
// place on the screen between showings.
class ReferenceWindow : public QDialog
{
    Q_OBJECT

public:
    explicit ReferenceWindow(QWidget *parent = nullptr);

    void setVisible(bool visible) override;

protected:
    // Fixed size with a close control; `minimizable` adds a minimise control.
    void setTitleBar(bool minimizable);

    void keyPressEvent(QKeyEvent *event) override;

private:
    std::optional<QPoint> m_place;
    QPointer<QWidget> m_opener;
};
