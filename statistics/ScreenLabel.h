#pragma once

#include <QFont>
#include <QLabel>
#include <QString>

namespace brivanto::statistics {

// A label of the statistics screen, found by its object name and drawn in its own font.
inline QLabel* screenLabel(const QString& name, const QString& text, const QFont& font, QWidget* parent)
{
    auto* shown = new QLabel(text, parent);
    shown->setObjectName(name);
    shown->setFont(font);
    return shown;
}

} // namespace brivanto::statistics
