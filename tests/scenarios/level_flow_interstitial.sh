#!/usr/bin/env bash
# The interstitial gate: of four requests in a row, the first and the third show.
source "$(dirname "$0")/lib.bash"

run_script 'frames 1
tap levelManagment.AcceptTerms
until scene 2 max 5
seconds 0.5
tap NoAdsButton.ShowInter
frames 3
tap NoAdsButton.ShowInter
frames 3
tap NoAdsButton.ShowInter
frames 3
tap NoAdsButton.ShowInter
frames 3
get AdsManager
quit
' --ads rewarded=ready,interstitial=ready,duration=0
check "four requests are made" test "$(echo "$OUT" | grep -c '^ok$')" -ge 12
check "two interstitials show" test "$(grep -c 'AdsManager: interstitial opened' "$DATA/stderr")" -eq 2
check "the requests in between only reload" \
    test "$(grep -c 'this request only reloads' "$DATA/stderr")" -eq 2
check "the gate is open again after an even number of requests" line_matches 13 '"canShowInter":true'
check "exit status 0" test "$STATUS" -eq 0

finish
