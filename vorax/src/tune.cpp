// Parameter tuning: solves the problem under each setting of a fixed list and
// keeps the fastest, holding the caller's fixed parameters at their values.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "vorax.h"

namespace {

struct Setting {
  int id;
  int value;
};

// One candidate: up to two integer settings on top of the defaults, for
// problems of any kind, MIPs only or continuous problems only (the MIP search
// does not read the LP method).
enum Scope { AnyProblem, MipOnly, LpOnly };
struct Candidate {
  Setting settings[2];
  int count;
  Scope scope;
};

const Candidate kCandidates[] = {
    {{{0, 0}, {0, 0}}, 0, AnyProblem},                                          // the defaults
    {{{VRXPARAM_LPMethod, 2}, {0, 0}}, 1, LpOnly},                              // dual simplex
    {{{VRXPARAM_LPMethod, 1}, {0, 0}}, 1, LpOnly},                              // primal simplex
    {{{VRXPARAM_LPMethod, 4}, {0, 0}}, 1, LpOnly},                              // barrier
    {{{VRXPARAM_PreInd, 0}, {0, 0}}, 1, MipOnly},                               // no presolve
    {{{VRXPARAM_MIP_Limits_CutPasses, -1}, {0, 0}}, 1, MipOnly},                // no cuts
    {{{VRXPARAM_MIP_Strategy_HeuristicFreq, -1}, {0, 0}}, 1, MipOnly},          // no heuristics
    {{{VRXPARAM_MIP_Strategy_Probe, 0}, {0, 0}}, 1, MipOnly},                   // no probing
};
constexpr int kCandidateCount = sizeof(kCandidates) / sizeof(kCandidates[0]);

// A held parameter with its value, whatever its type.
struct Held {
  int id;
  int type;
  int i;
  vrxlong l;
  double d;
  std::string s;
};

int readHeld(vrxenv* env, int id, Held& h) {
  h.id = id;
  if (int st = VRXLgetparamtype(env, id, &h.type)) return st;
  switch (h.type) {
    case VRX_PARAMTYPE_INT: return VRXLgetintparam(env, id, &h.i);
    case VRX_PARAMTYPE_LONG: return VRXLgetlongparam(env, id, &h.l);
    case VRX_PARAMTYPE_DOUBLE: return VRXLgetdblparam(env, id, &h.d);
    case VRX_PARAMTYPE_STRING: {
      char text[VRX_ERRBUF_SIZE] = {};
      int st = VRXLgetstrparam(env, id, text);
      h.s = text;
      return st;
    }
    default: return 0;
  }
}

int writeHeld(vrxenv* env, const Held& h) {
  switch (h.type) {
    case VRX_PARAMTYPE_INT: return VRXLsetintparam(env, h.id, h.i);
    case VRX_PARAMTYPE_LONG: return VRXLsetlongparam(env, h.id, h.l);
    case VRX_PARAMTYPE_DOUBLE: return VRXLsetdblparam(env, h.id, h.d);
    case VRX_PARAMTYPE_STRING: return VRXLsetstrparam(env, h.id, h.s.c_str());
    default: return 0;
  }
}

bool holds(const std::vector<Held>& held, int id) {
  for (const Held& h : held)
    if (h.id == id) return true;
  return false;
}

// Defaults, then the held parameters, then the candidate.
int install(vrxenv* env, const std::vector<Held>& held, const Candidate* c) {
  if (int st = VRXLsetdefaults(env)) return st;
  for (const Held& h : held)
    if (int st = writeHeld(env, h)) return st;
  if (c)
    for (int k = 0; k < c->count; ++k)
      if (int st = VRXLsetintparam(env, c->settings[k].id, c->settings[k].value)) return st;
  return 0;
}

bool isMip(vrxenv* env, vrxlp* lp) {
  int t = VRXLgetprobtype(env, lp);
  return t == 1 || t == 7 || t == 11;
}

}  // namespace

extern "C" int VRXEtuneparam(vrxenv* env, vrxlp* lp, int fixedcnt, const int* fixedids, double timelimit,
                             vrxtuneprogressfn progress, void* handle, int* tunestat) {
  if (!env) return VRXERR_NO_ENVIRONMENT;
  if (!lp) return VRXERR_NO_PROBLEM;
  if (!tunestat || (fixedcnt > 0 && !fixedids)) return VRXERR_NULL_POINTER;
  if (fixedcnt < 0) return VRXERR_BAD_ARGUMENT;
  *tunestat = VRX_TUNE_ABORT;
  std::vector<Held> held;
  for (int k = 0; k < fixedcnt; ++k) {
    if (holds(held, fixedids[k])) continue;
    Held h;
    if (int st = readHeld(env, fixedids[k], h)) return st;
    held.push_back(h);
  }
  const bool mip = isMip(env, lp);
  std::vector<const Candidate*> list;
  for (int k = 0; k < kCandidateCount; ++k) {
    const Candidate& c = kCandidates[k];
    if ((c.scope == MipOnly && !mip) || (c.scope == LpOnly && mip)) continue;
    bool clash = false;
    for (int s = 0; s < c.count; ++s) clash |= holds(held, c.settings[s].id);
    if (!clash) list.push_back(&c);
  }
  double start = 0;
  if (int st = VRXLgettime(env, &start)) return st;
  const Candidate* best = nullptr;
  double bestTime = 0;
  int status = 0;
  const int n = (int)list.size();
  for (int k = 0; k < n; ++k) {
    if (int st = install(env, held, list[k])) return st;
    // The first solve also pays for warming up: the defaults run twice.
    int st = k == 0 ? (mip ? VRXLmipopt(env, lp) : VRXLlpopt(env, lp)) : 0;
    // A short run is timed twice and its best kept: one slow run on a busy
    // machine must not decide.
    double t = 0;
    for (int run = 0; st == 0 && run < 2; ++run) {
      double t0 = 0, t1 = 0;
      VRXLgettime(env, &t0);
      st = mip ? VRXLmipopt(env, lp) : VRXLlpopt(env, lp);
      VRXLgettime(env, &t1);
      t = run == 0 ? t1 - t0 : std::min(t, t1 - t0);
      if (t >= 1.0) break;
    }
    if (st) {
      // The defaults must solve; another setting that fails is passed over.
      if (k == 0) {
        install(env, held, nullptr);
        return st;
      }
    } else {
      // A newcomer must win clearly: timing noise keeps the defaults.
      if (!best || (t < 0.9 * bestTime && bestTime - t > 0.05)) {
        best = list[k];
        bestTime = t;
      }
    }
    if (progress && progress(handle, 100.0 * (k + 1) / n) != 0) {
      status = VRX_TUNE_ABORT;
      break;
    }
    double now = 0;
    VRXLgettime(env, &now);
    if (k + 1 < n && now - start >= timelimit) {
      status = VRX_TUNE_TIME_LIM;
      break;
    }
  }
  if (int st = install(env, held, best)) return st;
  *tunestat = status;
  return 0;
}
