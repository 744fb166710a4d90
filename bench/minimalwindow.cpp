/*
 * Shows a marker, a growing line and a number, repainting as little as possible for each step.
 * step stores the new time and marks the changed areas; paintEvent later draws the state for that
 * time, so steps that come before a repaint merge into one.
 */
#include "bench/minimalwindow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace bench {

namespace {
const QPoint origin(80, 375);
constexpr double riseAStep = 328.0 / 300.0; // walker B: 328 px in 300 steps
} // namespace

MinimalWindow::MinimalWindow() : m_text(this)
{
    setWindowTitle(QStringLiteral("bench floor: minimal window"));
    // Qt no longer clears the background, so paintEvent has to fill the whole exposed rectangle
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(1024, 687);
    m_text.setGeometry(16, 16, 81, 33);
    m_text.setText(QStringLiteral("0.0"));
}

QRect MinimalWindow::markerAt(int t)
{
    return QRect(QPoint(40, int(std::lround(368 - t * riseAStep))), QSize(10, 10));
}

QPoint MinimalWindow::lineEndAt(int t)
{
    // Screen y grows downwards, hence the minus: step 300 ends at (80 + 300, 375 - 328) = (380,
    // 47).
    return origin + QPoint(t, -int(std::lround(t * riseAStep)));
}

void MinimalWindow::step(int t)
{
    const int before = m_t;
    m_t = t;
    // The old place is marked too, or the previous marker would stay visible.
    update(markerAt(before));
    update(markerAt(t));
    // Only the new piece of the line, 2 px wide, needs painting.
    update(QRect(lineEndAt(before), lineEndAt(t)).normalized().adjusted(-2, -2, 2, 2));
    m_text.setText(QString::number(t / 10.0, 'f', 1));
}

void MinimalWindow::paintNow()
{
    // Sending the request directly paints the pending areas before this call returns, without
    // waiting for the event loop.
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(this, &request);
}

void MinimalWindow::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    p.fillRect(event->rect(), QColor(0xC0FFC0));
    p.setPen(QPen(QColor(0xFF00FF), 2));
    p.drawLine(origin, lineEndAt(m_t));
    p.fillRect(markerAt(m_t), QColor(0xFF80FF));
}

} // namespace bench
