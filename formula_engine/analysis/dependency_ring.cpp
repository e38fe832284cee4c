// DependencyWalk: the components that are rings, and one sweep round a ring
// that fills the lists of all its members.
//
// In a ring every member's body begins (before any offer) by inlining the
// next member, and the members form one cycle that way. The walk from member
// m_p therefore goes round the ring to m_(p-1), whose first step meets m_p on
// the walk's path; from then on every member is walked or on the path, so
// the walk only offers what the bodies offer themselves (their references and
// the memos of bodies outside the component), body after body backwards:
// m_(p-1), m_(p-2), ..., m_p. The offers of m_(p+1) are then those of m_p's
// body, followed by those of m_p in their order less the identities that
// m_p's body offers: the sweep keeps the identities in their order of first
// offer in one chain, and moves those of each body to the front as it steps
// on to the next member.
#include <algorithm>
#include <unordered_map>

#include "formula_engine/analysis/dependency_walk.h"

std::vector<uint32_t> DependencyWalk::ring_of(const std::vector<uint32_t>& members, uint32_t component) {
  if (members.size() < 2) return {};
  // next[i]: the member that member i inlines before anything else.
  std::unordered_map<uint32_t, uint32_t> next;
  for (uint32_t body : members) {
    uint32_t first = none;
    for (const Step& step : steps_of(body)) {
      if (step.kind == StepKind::parameter) continue;
      if (step.kind == StepKind::inlined && step.index != body && bodies_[step.index].component == component) {
        first = step.index;
      }
      break;
    }
    if (first == none || !walks_as_owner(body)) return {};
    next.emplace(body, first);
  }
  std::vector<uint32_t> ring{members.front()};
  for (uint32_t at = next.at(members.front()); at != members.front(); at = next.at(at)) {
    if (ring.size() == members.size()) return {};
    ring.push_back(at);
  }
  if (ring.size() != members.size()) return {};
  return ring;
}

// The walk of the formula's body as an owner offers what its walk as an
// inlined body offers, in the same order: its steps are the same, or the
// owner's are the first half of them (a root that names no formula has its
// children walked twice when inlined). The owner's walk collects the root
// alone, which gives the body's steps from the root's on.
bool DependencyWalk::walks_as_owner(uint32_t body) const {
  const std::span<const Step> steps = steps_of(body);
  const std::span<const Step> own = root_steps_of(body);
  if (own.size() == steps.size()) return true;
  const auto same = [](const Step& a, const Step& b) { return a.kind == b.kind && a.index == b.index; };
  return 2 * own.size() == steps.size() && std::equal(own.begin(), own.end(), steps.begin(), same);
}

std::vector<uint32_t> DependencyWalk::own_offers(uint32_t body, uint32_t component) {
  const uint64_t pass = ++last_pass_;
  std::vector<uint32_t> offers;
  const auto offer = [&](uint32_t index) {
    uint64_t& offered_in = identity_offered_in_[offers_[index].identity];
    if (offered_in == pass) return;
    offered_in = pass;
    offers.push_back(index);
  };
  for (const Step& step : steps_of(body)) {
    if (step.kind == StepKind::reference) {
      offer(step.index);
    } else if (step.kind == StepKind::inlined && bodies_[step.index].component != component) {
      InlinedBody& target = bodies_[step.index];
      if (target.replayed_in == pass) continue;
      target.replayed_in = pass;
      for (uint32_t index : memo_of(step.index)) offer(index);
    }
  }
  return offers;
}

void DependencyWalk::list_ring(uint32_t component) {
  ring_listed_[component] = true;
  const std::vector<uint32_t>& ring = component_rings_[component];
  const std::size_t size = ring.size();
  std::vector<std::vector<uint32_t>> own(size);
  for (std::size_t i = 0; i < size; ++i) own[i] = own_offers(ring[i], component);

  // The chain of identities in the order of their first offer, each with the
  // offer that came first.
  struct Link {
    uint32_t offer;
    uint32_t previous;
    uint32_t next;
  };
  std::vector<Link> chain;
  std::unordered_map<uint32_t, uint32_t> link_of_identity;
  uint32_t head = none;
  uint32_t tail = none;
  const auto unlink = [&](uint32_t link) {
    Link& at = chain[link];
    (at.previous == none ? head : chain[at.previous].next) = at.next;
    (at.next == none ? tail : chain[at.next].previous) = at.previous;
  };
  const auto push_front = [&](uint32_t link) {
    chain[link].previous = none;
    chain[link].next = head;
    (head == none ? tail : chain[head].previous) = link;
    head = link;
  };
  // The walk of ring[0]: the bodies from the last member backwards.
  for (std::size_t i = size; i-- > 0;) {
    for (uint32_t offer : own[i]) {
      const auto [entry, added] =
          link_of_identity.try_emplace(offers_[offer].identity, static_cast<uint32_t>(chain.size()));
      if (!added) continue;
      chain.push_back({offer, tail, none});
      (tail == none ? head : chain[tail].next) = entry->second;
      tail = entry->second;
    }
  }
  std::vector<uint32_t> offers;
  for (std::size_t p = 0; p < size; ++p) {
    if (p > 0) {
      const std::vector<uint32_t>& before = own[p - 1];
      for (auto offer = before.rbegin(); offer != before.rend(); ++offer) {
        const uint32_t link = link_of_identity.at(offers_[*offer].identity);
        unlink(link);
        push_front(link);
        chain[link].offer = *offer;
      }
    }
    InlinedBody& member = bodies_[ring[p]];
    if (!member.formula->dependencies.empty()) continue;
    offers.clear();
    for (uint32_t link = head; link != none; link = chain[link].next) offers.push_back(chain[link].offer);
    member.listed_by_ring = true;
    store_offers(offers, member.formula->dependencies);
  }
}
