/*
 * Attaches a validator that refuses any text containing a control character, and sets a box's
 * minimum width from its font's average character width.
 */
#include "console/config/window_look.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QValidator>

namespace vanta {
namespace {

class NoControlCharacters final : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& /*pos*/) const override
    {
        for (const QChar c : input) {
            // A single such character makes the whole input Invalid, so a paste that holds one is
            // refused entirely.
            if (c.unicode() < 0x20 || c.unicode() == 0x7F)
                return Invalid;
        }
        return Acceptable;
    }
};

} // namespace

void refuseControlCharacters(QLineEdit& edit)
{
    edit.setValidator(new NoControlCharacters(&edit));
}

void setWidthInChars(QLineEdit& edit, int chars)
{
    const QFontMetrics metrics(edit.font());
    edit.setMinimumWidth(metrics.averageCharWidth() * chars);
}

} // namespace vanta
