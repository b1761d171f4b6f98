/*
 * Binds a text row's key and text to its XML attributes.
 */
#include "Classes/data/RkKeyToStringTemplate.h"

bool RkKeyToStringTemplate::init() {
    name.bind(getXmlRoot(), "name");
    value.bind(getXmlRoot(), "value");
    return true;
}
