/*
 * Defines the booking hook interface's virtual destructor out of line.
 */
#include "BookingChangeHook.h"

namespace kb {

BookingChangeHook::~BookingChangeHook() = default;

} // namespace kb
