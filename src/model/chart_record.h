#pragma once
// What a run has asked of its chart, kept so that any front end can draw
// the chart again (a file, a page) or list its segments. Each request also
// goes on to the chart on the screen, if there is one.
//
// A cleared chart shows nothing of the elements before: those requests are
// dropped at every clear. The range requests stay, in their order, so that a
// replay ends with the ranges the chart has. A horizontal high the range
// already has is not kept: the ranges' requests move behind the elements'
// instead, so a new setup with the same death age leaves the record as a run
// started afresh has it.
#include <cstdint>
#include <optional>
#include <vector>

#include "model/chart_requests.h"

namespace quarnel {

struct TChartRequest {
  enum class TKind { Clear, PenMove, HorizontalRangeHigh, StartRanges, Plot };
  TKind Kind;
  double X1 = 0;
  double Y1 = 0;
  double X2 = 0;
  double Y2 = 0;
  bool operator==(const TChartRequest&) const = default;
};

// A plotted segment: the run hands the chart 32-bit integers widened to
// doubles, so they narrow back exactly.
struct TSegment {
  std::int32_t X1, Y1, X2, Y2;
};

class TChartRecord : public TChartRequests {
 public:
  // view: the chart on a screen, or null.
  explicit TChartRecord(TChartRequests* view = nullptr) : FView(view) {}

  void ClearElements() override;
  void AddPenMove(double x, double y) override;
  void SetHorizontalRangeHigh(double value) override;
  void ShowStartRanges(double horizontalRangeHigh) override;
  void PlotSegment(double x1, double y1, double x2, double y2) override;

  const std::vector<TChartRequest>& Requests() const { return FRequests; }
  // The segments the chart shows: those plotted since it was last cleared.
  std::vector<TSegment> Segments() const;
  // Hands every kept request to another chart, as the run handed it.
  void Replay(TChartRequests& chart) const;
  // The requests of a saved run in place of these; the chart on the screen
  // is cleared and shown them.
  void Restore(std::vector<TChartRequest> requests);

 private:
  void Keep(const TChartRequest& request, TChartRequests* view);

  TChartRequests* FView;
  std::vector<TChartRequest> FRequests;
  // The horizontal high the kept requests end with, once one was kept.
  std::optional<double> FHorizontalHigh;
};

}  // namespace quarnel
