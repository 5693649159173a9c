#include "AmountEdit.h"

#include <QKeyEvent>
#include <QValidator>

#include <climits>

namespace {

// Strips what the filter does not allow instead of refusing the whole input, so a pasted
// "1 234,5 руб." keeps "1234,5". QLineEdit applies it to typing, pasting and setText() alike.
class FilterValidator : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString &input, int &pos) const override
    {
        QString kept;
        kept.reserve(input.size());
        int removedBeforeCursor = 0;
        for (qsizetype i = 0; i < input.size(); ++i) {
            if (AmountEdit::filterChars.contains(input[i]))
                kept += input[i];
            else if (i < pos)
                ++removedBeforeCursor;
        }
        if (kept.size() != input.size()) {
            input = kept;
            pos -= removedBeforeCursor;
        }
        return Acceptable;
    }
};

bool isPlainCharacter(const QKeyEvent *event)
{
    if (event->text().isEmpty() || !event->text().at(0).isPrint())
        return false;
    return !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

} // namespace

AmountEdit::AmountEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setMaxLength(INT_MAX);
    setValidator(new FilterValidator(this));
    // Digits and commas have no direction of their own, so until one is set Qt reads the whole
    // text for one each time it places the cursor, on every key release among others. The
    // direction keys are the only public way to set it.
    QKeyEvent leftToRight(QEvent::KeyPress, Qt::Key_Direction_L, Qt::NoModifier);
    QLineEdit::keyPressEvent(&leftToRight);
    // User edits signal textEdited before textChanged; code (setText, clear) only textChanged.
    connect(this, &QLineEdit::textEdited, this, [this] { m_userEdit = true; });
    connect(this, &QLineEdit::textChanged, this, &AmountEdit::onTextChanged);
}

void AmountEdit::onTextChanged(const QString &text)
{
    if (m_userEdit) {
        m_userEdit = false;
        m_text = text;
        return;
    }
    if (text == m_text)
        return;
    m_text = text;
    m_reported = text;
    emit changed();
}

void AmountEdit::commit()
{
    if (text() == m_reported)
        return;
    m_reported = text();
    emit changed();
}

void AmountEdit::keyPressEvent(QKeyEvent *event)
{
    if (isPlainCharacter(event)) {
        QString rest = event->text();
        int pos = 0;
        validator()->validate(rest, pos);
        if (rest.isEmpty()) {
            event->accept(); // rejected outright: no edit, no change
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        commit();
}

void AmountEdit::keyReleaseEvent(QKeyEvent *event)
{
    QLineEdit::keyReleaseEvent(event);
    if (!event->isAutoRepeat())
        emit keyReleased(event->key(), event->modifiers());
}

void AmountEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    commit();
}
