#pragma once
// Qt gives a new accessible object the id of the object made last when that
// one is gone, and an object's id is its name on the accessibility bus. A
// screen reader keeps what it learnt of the old object (its role) for the
// new one: the window's notification, made after a message box, was taken
// for the box's label and its word went unsaid. When an object that has an
// accessible interface goes, a placeholder that is never told takes the last
// id, so the next object gets one no reader has seen.
class QObject;

namespace ormandel {

// Retires the last id when the object is destroyed (once, however often it
// is asked).
void RetireLastIdWhenGone(QObject* object);

} // namespace ormandel
