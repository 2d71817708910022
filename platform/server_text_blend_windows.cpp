#include "platform/server_text_blend.h"

#include <QWidget>

namespace quiltmark {

// Windows has no server to hand the text to: the scroller repaints its moves.
struct ServerTextBlend::Server { };

ServerTextBlend::ServerTextBlend(QWidget& window) : window_(&window), window_id_(window.internalWinId()) { }

ServerTextBlend::~ServerTextBlend() = default;

bool ServerTextBlend::available() const { return false; }

void ServerTextBlend::set_coverage(const QImage&) { }

bool ServerTextBlend::has_coverage() const { return false; }

void ServerTextBlend::set_tint(const QImage&) { }

bool ServerTextBlend::has_tint() const { return false; }

void ServerTextBlend::draw(const QRect&, const QColor&, QPoint, QPoint) { }

} // namespace quiltmark
