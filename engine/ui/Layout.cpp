/*
 * Builds panels, with an optional starting size that is skipped when creation fails.
 */
#include "engine/ui/Layout.h"

namespace engine {
namespace ui {

Layout* Layout::create() {
    return createWithInit<Layout>();
}

Layout* Layout::create(const Size& size) {
    Layout* l = create();
    if (l) l->setContentSize(size);
    return l;
}

}  // namespace ui
}  // namespace engine
