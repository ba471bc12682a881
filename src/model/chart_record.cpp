/*
 * Keeps the requests made of a chart as a list and passes them on to a view, where there is one,
 * so that the same chart can be drawn again later. New requests go through Keep, which stores
 * first and then hands on; Replay and Restore send the list through Hand alone, which adds nothing
 * to it. FHorizontalHigh mirrors the last range asked for and has to change with the list.
 */
#include "model/chart_record.h"

#include <algorithm>
#include <utility>

namespace quarnel {

namespace {

void Hand(const TChartRequest& request, TChartRequests& chart) {
  switch (request.Kind) {
    case TChartRequest::TKind::Clear:
      chart.ClearElements();
      break;
    case TChartRequest::TKind::PenMove:
      chart.AddPenMove(request.X1, request.Y1);
      break;
    case TChartRequest::TKind::HorizontalRangeHigh:
      chart.SetHorizontalRangeHigh(request.X1);
      break;
    case TChartRequest::TKind::StartRanges:
      chart.ShowStartRanges(request.X1);
      break;
    case TChartRequest::TKind::Plot:
      chart.PlotSegment(request.X1, request.Y1, request.X2, request.Y2);
      break;
  }
}

bool IsRange(const TChartRequest& request) {
  return request.Kind == TChartRequest::TKind::HorizontalRangeHigh ||
         request.Kind == TChartRequest::TKind::StartRanges;
}

}  // namespace

void TChartRecord::Keep(const TChartRequest& request, TChartRequests* view) {
  FRequests.push_back(request);
  if (view != nullptr) Hand(request, *view);
}

void TChartRecord::ClearElements() {
  // Range requests stay, since clearing does not undo them. Earlier Clear requests go with the
  // elements, so repeated runs do not pile up.
  std::erase_if(FRequests, [](const TChartRequest& request) { return !IsRange(request); });
  Keep({TChartRequest::TKind::Clear}, FView);
}

void TChartRecord::AddPenMove(double x, double y) { Keep({TChartRequest::TKind::PenMove, x, y}, FView); }

void TChartRecord::SetHorizontalRangeHigh(double value) {
  // An empty FHorizontalHigh equals no value, so a first range is stored. With 100 set, asking for
  // 100 again turns [range, plot, plot] into [plot, plot, range] and adds no second range.
  if (FHorizontalHigh == value) {
    // The ranges end there already. Ranges and elements leave each other
    // alone, so the range requests can go behind the elements, as a run
    // started afresh asks for them.
    std::stable_partition(FRequests.begin(), FRequests.end(),
                          [](const TChartRequest& request) { return !IsRange(request); });
    // Nothing new is stored, but the view still gets the call.
    if (FView != nullptr) FView->SetHorizontalRangeHigh(value);
    return;
  }
  FHorizontalHigh = value;
  Keep({TChartRequest::TKind::HorizontalRangeHigh, value}, FView);
}

void TChartRecord::ShowStartRanges(double horizontalRangeHigh) {
  FHorizontalHigh = horizontalRangeHigh;
  Keep({TChartRequest::TKind::StartRanges, horizontalRangeHigh}, FView);
}

void TChartRecord::PlotSegment(double x1, double y1, double x2, double y2) {
  Keep({TChartRequest::TKind::Plot, x1, y1, x2, y2}, FView);
}

std::vector<TSegment> TChartRecord::Segments() const {
  std::vector<TSegment> segments;
  for (const TChartRequest& request : FRequests) {
    if (request.Kind != TChartRequest::TKind::Plot) continue;
    // The casts drop fractions, so 12.9 becomes 12; the coordinates must fit 32 bits.
    segments.push_back({static_cast<std::int32_t>(request.X1), static_cast<std::int32_t>(request.Y1),
                        static_cast<std::int32_t>(request.X2), static_cast<std::int32_t>(request.Y2)});
  }
  return segments;
}

void TChartRecord::Replay(TChartRequests& chart) const {
  for (const TChartRequest& request : FRequests) Hand(request, chart);
}

void TChartRecord::Restore(std::vector<TChartRequest> requests) {
  // The chart on the screen shows these already.
  if (requests == FRequests) return;
  FRequests = std::move(requests);
  FHorizontalHigh.reset();
  // The last range in the list wins, as it does when the list is replayed.
  for (const TChartRequest& request : FRequests) {
    if (IsRange(request)) FHorizontalHigh = request.X1;
  }
  if (FView == nullptr) return;
  // Called on the view directly, so that this clear does not enter the list.
  FView->ClearElements();
  Replay(*FView);
}

}  // namespace quarnel
