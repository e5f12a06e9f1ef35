// `print cp`: the promotion feed handler's state, its entries and which pictures they hold.
#pragma once

namespace game {

void RegisterCPConsoleTopics();

}  // namespace game
