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

#include "formula_engine/analysis/dependency_walk.h"

uint32_t DependencyWalk::first_inlined_member(uint32_t body, uint32_t component) const {
  for (const Step& step : steps_of(body)) {
    if (step.kind == StepKind::parameter) continue;
    if (step.kind == StepKind::inlined && step.index != body && bodies_[step.index].component == component) {
      return step.index;
    }
    return none;
  }
  return none;
}

std::vector<uint32_t> DependencyWalk::ring_of(std::span<const uint32_t> members, uint32_t component) {
  if (members.size() < 2) return {};
  // Round the ring from its first member: a member off the round, or one
  // that fails, makes the component no ring.
  std::vector<uint32_t> ring;
  uint32_t at = members.front();
  do {
    if (ring.size() == members.size() || !walks_as_owner(at)) return {};
    ring.push_back(at);
    at = first_inlined_member(at, component);
  } while (at != none && at != members.front());
  if (at == none || ring.size() != members.size()) return {};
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
  // Parameter steps differ only in the node whose line they print.
  const auto same = [](const Step& a, const Step& b) {
    return a.kind == b.kind && (a.kind == StepKind::parameter || a.index == b.index);
  };
  return 2 * own.size() == steps.size() && std::equal(own.begin(), own.end(), steps.begin(), same);
}

void DependencyWalk::add_own_offers(uint32_t body, uint32_t component, std::vector<uint32_t>& offers) {
  const uint64_t pass = ++last_pass_;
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
}

void DependencyWalk::list_ring(uint32_t component) {
  ring_listed_[component] = true;
  const std::vector<uint32_t>& ring = component_rings_[component];
  const std::size_t size = ring.size();
  // What member i offers itself: own_offers[own_begin[i], own_begin[i + 1]).
  std::vector<uint32_t>& own_offers = ring_offers_;
  own_offers.clear();
  std::vector<std::size_t> own_begin(size + 1, 0);
  for (std::size_t i = 0; i < size; ++i) {
    own_begin[i] = own_offers.size();
    add_own_offers(ring[i], component, own_offers);
  }
  own_begin[size] = own_offers.size();
  const auto own = [&](std::size_t i) {
    return std::span<const uint32_t>(own_offers).subspan(own_begin[i], own_begin[i + 1] - own_begin[i]);
  };

  // The chain of identities in the order of their first offer, each with the
  // offer that came first; link_of_identity_ finds an identity's link.
  struct Link {
    uint32_t offer;
    uint32_t previous;
    uint32_t next;
  };
  std::vector<Link> chain;
  if (link_of_identity_.size() < identities_.size()) link_of_identity_.resize(identities_.size(), none);
  // The links are cleared for the next ring also when storing a record fails.
  struct ClearLinks {
    DependencyWalk& walk;
    const std::vector<Link>& chain;
    ~ClearLinks() {
      for (const Link& link : chain) walk.link_of_identity_[walk.offers_[link.offer].identity] = none;
    }
  } clear_links{*this, chain};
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
    for (uint32_t offer : own(i)) {
      uint32_t& entry = link_of_identity_[offers_[offer].identity];
      if (entry != none) continue;
      entry = static_cast<uint32_t>(chain.size());
      chain.push_back({offer, tail, none});
      (tail == none ? head : chain[tail].next) = entry;
      tail = entry;
    }
  }
  std::vector<uint32_t>& offers = offered_;
  for (std::size_t p = 0; p < size; ++p) {
    if (p > 0) {
      const std::span<const uint32_t> before = own(p - 1);
      for (auto offer = before.rbegin(); offer != before.rend(); ++offer) {
        const uint32_t link = link_of_identity_[offers_[*offer].identity];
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
