#include "engine/ui/TextField.h"

namespace engine {
namespace ui {

TextField* TextField::create() {
    return createWithInit<TextField>();
}

// Touch on, as an input is tapped to type into it.
TextField::TextField() {
    setTouchEnabled(true);
}

}  // namespace ui
}  // namespace engine
