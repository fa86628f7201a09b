#pragma once

#include <QString>

class QPushButton;
class QWidget;

namespace brivanto::lookup {

// A push button of the lookup's dialogs: named for the screen reader by its caption, described,
// and never the default button (Enter presses only the button that has the focus).
QPushButton* dialogButton(const QString& caption, const char* objectName, const QString& description,
                          QWidget* parent);

} // namespace brivanto::lookup
