/*
 * Builds one button with an object name to find it by and its accessible texts; the parent widget
 * owns it.
 */
#include "lookup/DialogButton.h"

#include <QPushButton>

namespace brivanto::lookup {

QPushButton* dialogButton(const QString& caption, const char* objectName, const QString& description,
                          QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(objectName));
    button->setAccessibleName(caption);
    button->setAccessibleDescription(description);
    button->setAutoDefault(false);
    return button;
}

} // namespace brivanto::lookup
