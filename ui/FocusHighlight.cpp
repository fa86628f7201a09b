/*
 * Draws a yellow frame widget behind one field and shows it only while that field is its window's
 * focus widget. The constructor sizes the frame 6 pixels wider than the field on every side,
 * stacks it under the field, hides it and filters the field's events. Focus-in and focus-out
 * events on the field call follow(). The frame is painted as rings fading from white to yellow
 * around a yellow fill.
 */
#include "ui/FocusHighlight.h"

#include <QEvent>
#include <QPainter>

namespace brivanto {
namespace {
constexpr int Border = 6;
const QColor Yellow(0xFF, 0xFF, 0x00);
const QColor White(0xFF, 0xFF, 0xFF);
} // namespace

FocusHighlight::FocusHighlight(const QString& objectName, QWidget* field, QWidget* parent)
    : QWidget(parent), field_(field)
{
    setObjectName(objectName);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The field's geometry is read once, in its parent's coordinates, so the field must already be
    // placed, and a later move of the field leaves the frame behind.
    setGeometry(field->geometry().adjusted(-Border, -Border, Border, Border));
    stackUnder(field);
    hide();
    field->installEventFilter(this);
}

void FocusHighlight::follow()
{
    setVisible(field_->window()->focusWidget() == field_);
}

bool FocusHighlight::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == field_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        follow();
    // Passing the event on lets the field still receive its own focus events.
    return QWidget::eventFilter(watched, event);
}

void FocusHighlight::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Rings from the outside in, white to yellow, then the yellow fill under the field.
    for (int ring = 0; ring < Border; ++ring) {
        // t runs from 0 to 1 over the rings, for example ring 2 gives t 0.4 and a blue component
        // of 0.6.
        const qreal t = static_cast<qreal>(ring) / (Border - 1);
        const QColor colour = QColor::fromRgbF(White.redF() + (Yellow.redF() - White.redF()) * t,
                                               White.greenF() + (Yellow.greenF() - White.greenF()) * t,
                                               White.blueF() + (Yellow.blueF() - White.blueF()) * t);
        painter.setPen(colour);
        // A one-pixel pen draws one pixel past the rectangle, hence the extra minus one; ring 0
        // covers the outermost pixels.
        painter.drawRect(rect().adjusted(ring, ring, -ring - 1, -ring - 1));
    }
    painter.fillRect(rect().adjusted(Border, Border, -Border, -Border), Yellow);
}

} // namespace brivanto
