# Same --home as flow.qbs: what was stored is still there.
expect store kept "across runs"
expect store taps 1
