/*
 * Setup helpers shared by screens: naming and captioning a screen, fixing a dialog's size and
 * frame, centring a window on its display, putting a fixed panel in the middle of a coloured
 * background, and adding hidden labels that hold values.
 */
#include "ui/Screen.h"

#include "platform/Formats.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>

namespace brivanto {

void prepareScreen(QWidget* screen, const QString& className, const QString& caption)
{
    screen->setObjectName(className);
    screen->setWindowTitle(caption);
    platform::setProcessFormats();
}

void makeFixedDialogWindow(QWidget* screen, int clientWidth, int clientHeight)
{
    screen->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The fixed size applies to the client area; the frame comes on top of it.
    screen->setFixedSize(clientWidth, clientHeight);
}

void centreOnScreen(QWidget* window)
{
    // A window with no screen yet falls back to the primary screen; with neither, it stays where
    // it is.
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The frame geometry includes the title bar, so the whole window is centred.
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

QWidget* addCentredPanel(QWidget* screen, int width, int height)
{
    screen->setAutoFillBackground(true);
    screen->setPalette(QPalette(QColor(0xFF, 0xF8, 0xEC)));
    auto* panel = new QWidget(screen);
    panel->setFixedSize(width, height);
    // The grid becomes the screen's own layout, so the screen must not already have one.
    auto* centring = new QGridLayout(screen);
    centring->addWidget(panel, 0, 0, Qt::AlignCenter);
    return panel;
}

QLabel* hiddenLabel(const QString& name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->hide();
    return label;
}

} // namespace brivanto
