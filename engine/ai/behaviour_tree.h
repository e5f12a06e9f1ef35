// BehaviourTree: runs one BehaviourTreeAsset on its object with its own blackboard. Ticked once
// per frame by the BehaviourTreeSystem (after Update, before navigation agents move and
// animators advance, so destinations and triggers set by a tick act the same frame) while the
// component is enabled and its object active; disabling pauses the run where it is.
//
// Node semantics, per tick:
//   sequence  children in order until one fails (Failure) or runs (Running); all succeed: Success
//   selector  children in order until one succeeds (Success) or runs (Running); all fail: Failure
//   A running child is resumed at the next tick without re-running the ones before it, unless
//   the composite is "reactive": then it starts from its first child every tick and aborts the
//   running child when an earlier one decides instead.
//   parallel  ticks every unfinished child; "all": fails at the first failure, succeeds when all
//             succeed; "one": succeeds at the first success, fails when all fail; on finishing
//             it aborts the children still running
//   inverter  swaps Success and Failure
//   repeat    restarts its child after each run, at most one start per tick (so an instant child
//             cannot hold the frame); Success after `count` runs; never ends without a count
//   wait      Running until its seconds of tree time have passed since it was entered
//   condition Success when the registered test holds, else Failure
//   action    the registered task's status
// When the root finishes, the next tick starts the tree afresh (restartWhenComplete) or the tree
// stays finished until Restart().
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/ai/blackboard.h"
#include "engine/ai/task.h"
#include "engine/ai/tree_asset.h"
#include "engine/core/component.h"

namespace engine {

class BehaviourTree final : public Component {
 public:
  BehaviourTree();
  ~BehaviourTree() override;

  bool restartWhenComplete = true;

  // Loads a registered tree (false, and an error line, when unknown) or an asset; the blackboard
  // gets the tree's declared variables where it does not have them yet.
  bool SetTree(std::string_view registeredName);
  void SetTree(BehaviourTreeAsset::Ptr asset);
  const BehaviourTreeAsset::Ptr& tree() const { return asset_; }

  Blackboard& blackboard() { return blackboard_; }
  const Blackboard& blackboard() const { return blackboard_; }

  // One tick of `dt` seconds; the system calls it, tests may too.
  TaskStatus Tick(float dt);
  // Aborts what runs; the next tick starts at the root.
  void Restart();
  TaskStatus lastStatus() const { return last_; }
  bool finished() const { return finished_; }
  // The labels of the nodes running after the last tick, root first (for logs and the console).
  std::vector<std::string_view> RunningPath() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class BehaviourTreeSystem;
  struct NodeState {
    bool running = false;
    int cursor = 0;          // Sequence/Selector: the child being run; Repeat: runs done
    double startedAt = 0.0;  // Wait
    std::vector<TaskStatus> done;  // Parallel: per child, Running until it finished
    std::unique_ptr<Task> task;    // Action
  };

  TaskStatus TickNode(int i);
  TaskStatus Run(int i, NodeState& s);
  TaskStatus RunComposite(const TreeNode& n, NodeState& s);
  TaskStatus RunReactive(const TreeNode& n, NodeState& s);
  TaskStatus RunParallel(const TreeNode& n, NodeState& s);
  TaskStatus RunRepeat(const TreeNode& n, NodeState& s);
  void Enter(int i, NodeState& s);
  void Abort(int i);
  TaskContext Context(int i);

  BehaviourTreeAsset::Ptr asset_;
  std::vector<NodeState> states_;
  Blackboard blackboard_;
  float dt_ = 0.0f;
  double clock_ = 0.0;  // tree time: the sum of ticked seconds
  TaskStatus last_ = TaskStatus::Running;
  bool finished_ = false;
  int systemSlot_ = -1;
};

}  // namespace engine
