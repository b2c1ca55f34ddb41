// A window's controls as a test sees them: found by their object names (the
// names of the controls in the product's documents), so tests drive and look
// at widgets the window keeps to itself.
#pragma once

#include <QObject>
#include <QString>

#include <stdexcept>
#include <string>

namespace testsupport {

// The child of `window` named `name`; throws when the window has none of that
// name and type, so a renamed control fails the test instead of crashing it.
template <typename T> T* control(const QObject& window, const char* name)
{
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    if (!found)
        throw std::logic_error(window.objectName().toStdString() + " has no control " + name);
    return found;
}

} // namespace testsupport
