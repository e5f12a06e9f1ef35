// The behaviour-tree leaves of the attackers, registered by name for the tree documents in
// content: tests on the crocodile's distance and the NPC's state, patrol and chase on the
// navigation agent, animator triggers, the hit on the crocodile and messages to the NPC's own
// components. Every leaf works on the tree's object and reaches the crocodile through the level
// references, so nothing searches the scene while a tree runs.
#pragma once

namespace game {

// Conditions: "PlayerWithin" {distance}, "IsGrabbed", "PlayerAlive".
// Actions: "Patrol" {points, speed, arrive}, "Chase" {speed}, "Stop", "FacePlayer" {degrees},
// "SetTrigger" {trigger}, "HitPlayer" {damage}, "SendMessage" {message}.
void RegisterAttackerTasks();

}  // namespace game
