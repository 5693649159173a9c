#pragma once

#include <QLineEdit>
#include <QString>

// The amount field. Unlike a plain QLineEdit it
// - holds only the characters of its filter, whether typed, pasted or set by code;
// - reports a change when an edit is committed (Return, leaving the field) and at once, inside
//   setText(), when code sets a different text, never for each keystroke, and only when the
//   text differs from the one last reported;
// - reports every key release while it has focus, after the key's effect, rejected keys and
//   modifiers included.
class AmountEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit AmountEdit(QWidget *parent = nullptr);

    static inline const QString filterChars = QStringLiteral("0123456789,");

signals:
    void changed();
    void keyReleased(int key, Qt::KeyboardModifiers modifiers);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void onTextChanged(const QString &text);
    void commit();

    QString m_text; // as of the last textChanged
    QString m_reported; // as of the last changed()
    bool m_userEdit = false;
};
