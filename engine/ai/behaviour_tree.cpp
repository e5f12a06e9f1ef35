/*
 * Runs a behaviour tree asset for one game object. SetTree builds one NodeState per asset node
 * under the same index, and Tick advances the clock and walks down from node 0 through TickNode,
 * which enters a node, runs it by kind and closes it when it finishes. A node that returns Running
 * keeps its state until the next tick. Abort closes running nodes from outside, so a started task
 * gets its OnEnd either way. Tasks and conditions share data through the blackboard.
 */
#include "engine/ai/behaviour_tree.h"

#include "engine/ai/behaviour_tree_system.h"
#include "engine/core/log.h"

namespace engine {

BehaviourTree::BehaviourTree() = default;
// Removes itself here as well as in OnDisable, so the system is not left with a pointer to a
// destroyed tree.
BehaviourTree::~BehaviourTree() { BehaviourTreeSystem::Get().Remove(this); }

void BehaviourTree::OnEnable() { BehaviourTreeSystem::Get().Add(this); }
void BehaviourTree::OnDisable() { BehaviourTreeSystem::Get().Remove(this); }

bool BehaviourTree::SetTree(std::string_view registeredName) {
  BehaviourTreeAsset::Ptr asset = BehaviourTreeAsset::Find(registeredName);
  if (!asset) {
    Log::Error("BehaviourTree on " + gameObject().name() + ": no tree is registered as \"" +
               std::string(registeredName) + "\"");
    return false;
  }
  SetTree(std::move(asset));
  return true;
}

void BehaviourTree::SetTree(BehaviourTreeAsset::Ptr asset) {
  // Must come before the asset is replaced: Abort walks the old nodes and ends the old tasks with
  // their own parameters.
  if (asset_) Restart();
  asset_ = std::move(asset);
  states_.clear();
  finished_ = false;
  last_ = TaskStatus::Running;
  if (!asset_) return;
  states_.resize(asset_->nodes().size());
  for (size_t i = 0; i < states_.size(); ++i) {
    const TreeNode& n = asset_->nodes()[i];
    // Each component makes its own task objects, so trees sharing an asset do not share task
    // state.
    if (n.kind == TreeNodeKind::Action) states_[i].task = BehaviourTasks::MakeAction(n.task);
    if (n.kind == TreeNodeKind::Parallel) states_[i].done.resize(n.children.size());
  }
  // The asset's variables are only defaults: a name already on the blackboard keeps its value,
  // including one left by a previous tree.
  for (const auto& [name, value] : asset_->variables())
    if (!blackboard_.Has(name)) blackboard_.Set(name, value);
}

TaskStatus BehaviourTree::Tick(float dt) {
  if (!asset_ || asset_->nodes().empty()) return TaskStatus::Failure;
  // A finished tree repeats its last result without moving the clock, unless restartWhenComplete
  // lets it begin again from the root.
  if (finished_) {
    if (!restartWhenComplete) return last_;
    finished_ = false;
  }
  dt_ = dt;
  clock_ += dt;
  last_ = TickNode(0);
  finished_ = last_ != TaskStatus::Running;
  return last_;
}

void BehaviourTree::Restart() {
  if (!asset_ || states_.empty()) return;
  Abort(0);
  finished_ = false;
  last_ = TaskStatus::Running;
}

std::vector<std::string_view> BehaviourTree::RunningPath() const {
  std::vector<std::string_view> path;
  if (!asset_) return path;
  // Labels come in node index order, and a parallel node can put several branches in the list at
  // once.
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].running) path.push_back(asset_->nodes()[i].label);
  return path;
}

TaskContext BehaviourTree::Context(int i) {
  return TaskContext(gameObject(), blackboard_, asset_->nodes()[i].params, dt_, clock_);
}

void BehaviourTree::Enter(int i, NodeState& s) {
  s.running = true;
  s.cursor = 0;
  s.startedAt = clock_;
  // Clears the results of the previous run; otherwise a parallel node entered again would count
  // its children as already done.
  for (TaskStatus& d : s.done) d = TaskStatus::Running;
  if (s.task) {
    TaskContext ctx = Context(i);
    s.task->OnStart(ctx);
  }
}

TaskStatus BehaviourTree::TickNode(int i) {
  NodeState& s = states_[i];
  if (!s.running) Enter(i, s);
  // Entering and running happen in the same tick, so an action can start, update and end within
  // one call.
  const TaskStatus r = Run(i, s);
  if (r != TaskStatus::Running) {
    s.running = false;
    if (s.task) {
      TaskContext ctx = Context(i);
      s.task->OnEnd(ctx, r, false);
    }
  }
  return r;
}

void BehaviourTree::Abort(int i) {
  NodeState& s = states_[i];
  // Stopping here is enough, because a node that is not running has no running children. Below,
  // children are closed before their parent, and the true flag tells a task it was cut off rather
  // than failed.
  if (!s.running) return;
  for (int c : asset_->nodes()[i].children) Abort(c);
  s.running = false;
  if (s.task) {
    TaskContext ctx = Context(i);
    s.task->OnEnd(ctx, TaskStatus::Failure, true);
  }
}

TaskStatus BehaviourTree::Run(int i, NodeState& s) {
  const TreeNode& n = asset_->nodes()[i];
  switch (n.kind) {
    case TreeNodeKind::Sequence:
    case TreeNodeKind::Selector:
      return n.reactive ? RunReactive(n, s) : RunComposite(n, s);
    case TreeNodeKind::Parallel:
      return RunParallel(n, s);
    case TreeNodeKind::Inverter: {
      const TaskStatus r = TickNode(n.children[0]);
      if (r == TaskStatus::Running) return r;
      return r == TaskStatus::Success ? TaskStatus::Failure : TaskStatus::Success;
    }
    case TreeNodeKind::Repeat:
      return RunRepeat(n, s);
    case TreeNodeKind::Wait: {
      TaskContext ctx = Context(i);
      // Time counts from the tick that entered the node. With 1 second and ticks of 0.25, the
      // first tick measures 0 and the fifth succeeds.
      return clock_ - s.startedAt >= ctx.Number("seconds") ? TaskStatus::Success : TaskStatus::Running;
    }
    case TreeNodeKind::Condition: {
      const BehaviourTasks::ConditionFn* test = BehaviourTasks::FindCondition(n.task);
      TaskContext ctx = Context(i);
      // A condition name that is not registered counts as Failure.
      return test && (*test)(ctx) ? TaskStatus::Success : TaskStatus::Failure;
    }
    case TreeNodeKind::Action: {
      if (!s.task) return TaskStatus::Failure;
      TaskContext ctx = Context(i);
      return s.task->OnUpdate(ctx);
    }
  }
  return TaskStatus::Failure;
}

// Sequence: go on while children succeed; selector: while they fail.
TaskStatus BehaviourTree::RunComposite(const TreeNode& n, NodeState& s) {
  // The cursor resumes at the child that was running, so earlier children are not asked again.
  // With no children a sequence succeeds and a selector fails.
  const TaskStatus goOn = n.kind == TreeNodeKind::Sequence ? TaskStatus::Success : TaskStatus::Failure;
  while (s.cursor < static_cast<int>(n.children.size())) {
    const TaskStatus r = TickNode(n.children[s.cursor]);
    if (r != goOn) return r;
    ++s.cursor;
  }
  return goOn;
}

TaskStatus BehaviourTree::RunReactive(const TreeNode& n, NodeState& s) {
  const TaskStatus goOn = n.kind == TreeNodeKind::Sequence ? TaskStatus::Success : TaskStatus::Failure;
  const int count = static_cast<int>(n.children.size());
  // Starts from the first child every tick, so an earlier condition can take over: if child 0 of a
  // selector now succeeds while child 2 was running, child 2 is aborted.
  for (int k = 0; k < count; ++k) {
    const TaskStatus r = TickNode(n.children[k]);
    if (r == goOn) continue;
    // An earlier child decided: the one that ran before (if later) is cut off.
    for (int later = k + 1; later < count; ++later) Abort(n.children[later]);
    s.cursor = k;
    return r;
  }
  return goOn;
}

TaskStatus BehaviourTree::RunParallel(const TreeNode& n, NodeState& s) {
  int successes = 0, failures = 0;
  const int count = static_cast<int>(n.children.size());
  for (int k = 0; k < count; ++k) {
    // A finished child keeps its result and is not ticked again while the others go on.
    if (s.done[k] == TaskStatus::Running) s.done[k] = TickNode(n.children[k]);
    successes += s.done[k] == TaskStatus::Success;
    failures += s.done[k] == TaskStatus::Failure;
  }
  TaskStatus r = TaskStatus::Running;
  // With three children and succeedOnOne, one success wins even beside a failure, and only three
  // failures fail. Otherwise one failure fails the node and all three must succeed.
  if (n.succeedOnOne) {
    if (successes > 0) r = TaskStatus::Success;
    else if (failures == count) r = TaskStatus::Failure;
  } else {
    if (failures > 0) r = TaskStatus::Failure;
    else if (successes == count) r = TaskStatus::Success;
  }
  if (r != TaskStatus::Running)
    for (int c : n.children) Abort(c);
  return r;
}

TaskStatus BehaviourTree::RunRepeat(const TreeNode& n, NodeState& s) {
  const TaskStatus r = TickNode(n.children[0]);
  if (r == TaskStatus::Running) return r;
  if (r == TaskStatus::Failure && n.stopOnFailure) return TaskStatus::Failure;
  // Here the cursor counts finished rounds, at most one per tick. A count of 3 succeeds on the
  // third; 0 or less repeats without limit. Failed rounds count too, unless stopOnFailure ended
  // the node above.
  ++s.cursor;
  if (n.count > 0 && s.cursor >= n.count) return TaskStatus::Success;
  return TaskStatus::Running;  // the child starts again at the next tick
}

}  // namespace engine
