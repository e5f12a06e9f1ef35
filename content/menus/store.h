// The store "Shop" (store.cpp).
#pragma once

namespace content {

void RegisterStore();  // "uGUIMenus/Shop" and the flying coin "Effects/FlyingCoin"

}  // namespace content
