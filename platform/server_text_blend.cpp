/*
 * Matches a blend to its widget by address and native window id, creating no window.
 */
#include "platform/server_text_blend.h"

#include <QWidget>

namespace quiltmark {

bool ServerTextBlend::made_for(const QWidget& window) const
{
    return window_ == &window && window.internalWinId() == window_id_;
}

QWidget* ServerTextBlend::window() const { return window_; }

} // namespace quiltmark
